#include "table/latin1_case.h"

namespace vintrel {

namespace {

unsigned char FoldByte(unsigned char c)
{
    const bool asciiLower = c >= 'a' && c <= 'z';
    const bool latin1Lower = c >= 0xE0 && c <= 0xFE && c != 0xF7;
    return (asciiLower || latin1Lower) ? static_cast<unsigned char>(c - 0x20) : c;
}

}  // namespace

std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace vintrel
