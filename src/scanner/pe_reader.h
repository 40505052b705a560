#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vintrel {

// Bounds-checked little-endian reads from the bytes of a mapped file. Every
// read names the structure it belongs to, so that a field reaching past the
// end of the file fails with "Damaged PE file: the <structure> lies outside
// the file". Positions are 64-bit, so no sum of 32-bit fields can wrap.
inline constexpr std::string_view DamagedPeFile = "Damaged PE file: ";

class PeReader {
public:
    PeReader(const unsigned char* data, std::size_t size) : data_(data), size_(static_cast<std::int64_t>(size)) {}

    // Whether `length` bytes from `pos` lie wholly inside the file.
    bool Holds(std::int64_t pos, std::int64_t length) const
    {
        return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos;
    }

    // Fails with the damaged-file message unless Holds(pos, length).
    void Require(std::int64_t pos, std::int64_t length, std::string_view structure) const
    {
        if (!Holds(pos, length))
            ThrowOutside(structure);
    }

    // Inline, as a listing reads two or three fields a name. memcpy, not a
    // cast: the fields of a damaged file need not be aligned.
    std::uint16_t U16(std::int64_t pos, std::string_view structure) const
    {
        Require(pos, 2, structure);
        unsigned char bytes[2];
        std::memcpy(bytes, data_ + pos, sizeof bytes);
        return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    }

    std::int32_t I32(std::int64_t pos, std::string_view structure) const
    {
        Require(pos, 4, structure);
        unsigned char bytes[4];
        std::memcpy(bytes, data_ + pos, sizeof bytes);
        const std::uint32_t value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
        return static_cast<std::int32_t>(value);
    }

    // The bytes from `pos` up to the next zero byte, which must lie inside the
    // file; a view into the file's bytes, valid while they are.
    std::string_view ZeroTerminated(std::int64_t pos, std::string_view structure) const;
    // The position of the file's last zero byte, or -1 when it has none.
    std::int64_t LastZeroByte() const;

private:
    [[noreturn]] static void ThrowOutside(std::string_view structure);

    const unsigned char* data_;
    std::int64_t size_;
};

}  // namespace vintrel
