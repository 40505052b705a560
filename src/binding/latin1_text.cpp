/*
 * Converts text between Latin-1, where one byte is one character, and UTF-8, where bytes from 0x80
 * up take two.
 */
#include "binding/latin1_text.h"

namespace vintrel {

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Byte 0xE9 gives 0xC3 0xA9: its top two bits go into the lead byte, its low six into
            // the next.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

bool Utf8ToLatin1(std::string_view utf8, std::string& latin1)
{
    // After a false return `latin1` holds what was converted before the bad byte.
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            continue;
        }
        // Only C2 and C3 lead the two-byte forms of U+0080 to U+00FF.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size())
            return false;
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80)
            return false;
        latin1 += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
    }
    return true;
}

}  // namespace vintrel
