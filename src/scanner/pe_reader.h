#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vintrel {

// Bounds-checked little-endian reads from the bytes of a mapped file. Every
// read names the structure it belongs to, so that a field reaching past the
// end of the file fails with "Damaged PE file: the <structure> lies outside
// the file". Positions are 64-bit, so no sum of 32-bit fields can wrap.
class PeReader {
public:
    PeReader(const unsigned char* data, std::size_t size) : data_(data), size_(static_cast<std::int64_t>(size)) {}

    // Whether `length` bytes from `pos` lie wholly inside the file.
    bool Holds(std::int64_t pos, std::int64_t length) const
    {
        return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos;
    }

    // Fails with the damaged-file message unless Holds(pos, length).
    void Require(std::int64_t pos, std::int64_t length, std::string_view structure) const;

    std::uint16_t U16(std::int64_t pos, std::string_view structure) const;
    std::int32_t I32(std::int64_t pos, std::string_view structure) const;

    // The bytes from `pos` up to the next zero byte, which must lie inside the
    // file; a view into the file's bytes, valid while they are.
    std::string_view ZeroTerminated(std::int64_t pos, std::string_view structure) const;
    // The position of the file's last zero byte, or -1 when it has none.
    std::int64_t LastZeroByte() const;

private:
    const unsigned char* data_;
    std::int64_t size_;
};

}  // namespace vintrel
