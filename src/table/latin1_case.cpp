#include "table/latin1_case.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vintrel {

namespace {

// Every byte's folded form, looked up instead of tested: both functions
// fold every byte of every name the table looks up.
constexpr std::array<unsigned char, 256> FoldedBytes = [] {
    std::array<unsigned char, 256> folded{};
    for (int c = 0; c < 256; ++c) {
        const bool asciiLower = c >= 'a' && c <= 'z';
        const bool latin1Lower = c >= 0xE0 && c <= 0xFE && c != 0xF7;
        folded[static_cast<std::size_t>(c)] = static_cast<unsigned char>((asciiLower || latin1Lower) ? c - 0x20 : c);
    }
    return folded;
}();

unsigned char FoldByte(char byte)
{
    return FoldedBytes[static_cast<unsigned char>(byte)];
}

constexpr std::uint64_t Prime = 0x100000001b3;

// Eight bytes of the text, folded and packed lowest byte first. Names are
// nearly all ASCII: a word without a byte above 127 is folded in one go,
// each of a to z (at least 0x61, below 0x7B) losing 0x20; adding to bytes
// below 0x80 carries into no neighbour.
std::uint64_t FoldedWord(const char* bytes)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if ((word & HighBits) == 0 && std::endian::native == std::endian::little) {
        const std::uint64_t lower = (word + 0x1F1F1F1F1F1F1F1F) & ~(word + 0x0505050505050505) & HighBits;
        return word - (lower >> 2);
    }
    word = 0;
    for (std::size_t k = 0; k < 8; ++k)
        word |= std::uint64_t{FoldByte(bytes[k])} << (8 * k);
    return word;
}

}  // namespace

// FNV-1a style over the folded text taken eight bytes at a time, the last
// ones too, so a name costs one multiplication per eight bytes instead of
// one per byte.
std::size_t FoldedHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325 ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        hash = (hash ^ FoldedWord(text.data() + i)) * Prime;
        hash ^= hash >> 29;
    }
    if (i < text.size()) {
        // The last bytes padded with zeros, which fold to zeros: the length
        // in the seed keeps "A" and "A\0" apart.
        std::uint64_t word = 0;
        for (std::size_t k = 0; i + k < text.size(); ++k)
            word |= std::uint64_t{FoldByte(text[i + k])} << (8 * k);
        hash = (hash ^ word) * Prime;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    // Most texts compared are equal byte for byte, which memcmp finds fastest.
    return a.size() == b.size() && (a == b ||
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldByte(x) == FoldByte(y); }));
}

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

}  // namespace vintrel
