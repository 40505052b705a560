#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vintrel::cli {

// Standard output through one fixed 64 KiB buffer, written whenever it is
// full: a listing of any length needs no more memory than the buffer.
class ChunkedOutput {
public:
    static constexpr std::size_t ChunkSize = 1 << 16;

    void Append(char c)
    {
        if (used_ == ChunkSize)
            WriteOut();
        buffer_[used_++] = c;
    }

    void Append(std::string_view text)
    {
        if (text.empty())
            return;  // an empty view may hold no pointer, which memcpy must not get
        if (text.size() > ChunkSize - used_) {
            AppendPieces(text);
            return;
        }
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }

    void AppendNumber(std::uint64_t value)
    {
        constexpr std::size_t MaxDigits = 20;
        if (ChunkSize - used_ < MaxDigits)
            WriteOut();
        used_ = static_cast<std::size_t>(
            std::to_chars(buffer_.data() + used_, buffer_.data() + ChunkSize, value).ptr - buffer_.data());
    }

    // Writes what is left; call once, at the end.
    void Flush() { WriteOut(); }

private:
    void WriteOut();
    void AppendPieces(std::string_view text);

    std::array<char, ChunkSize> buffer_;
    std::size_t used_ = 0;
};

}  // namespace vintrel::cli
