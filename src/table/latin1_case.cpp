#include "table/latin1_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

}  // namespace

// FNV-1a style over the folded text taken eight bytes at a time, so a name
// costs one multiplication per eight bytes instead of one per byte.
std::size_t FoldedHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325 ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < 8; ++k)
            word |= std::uint64_t{FoldByte(text[i + k])} << (8 * k);
        hash = (hash ^ word) * Prime;
        hash ^= hash >> 29;
    }
    for (; i < text.size(); ++i)
        hash = (hash ^ FoldByte(text[i])) * Prime;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldByte(x) == FoldByte(y); });
}

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace vintrel
