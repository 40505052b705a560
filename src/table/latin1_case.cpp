#include "table/latin1_case.h"

#include <algorithm>
#include <cstdint>

namespace vintrel {

namespace {

unsigned char FoldByte(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    const bool asciiLower = c >= 'a' && c <= 'z';
    const bool latin1Lower = c >= 0xE0 && c <= 0xFE && c != 0xF7;
    return (asciiLower || latin1Lower) ? static_cast<unsigned char>(c - 0x20) : c;
}

}  // namespace

// FNV-1a over the folded bytes.
std::size_t FoldedHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash ^= FoldByte(c);
        hash *= 0x100000001b3;
    }
    return static_cast<std::size_t>(hash);
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldByte(x) == FoldByte(y); });
}

void MakeUpperAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    MakeUpperAscii(upper);
    return upper;
}

}  // namespace vintrel
