#include <gtest/gtest.h>

#include <string>

#include "table/latin1_case.h"

namespace vintrel {
namespace {

bool IsLower(int c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool IsUpper(int c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

// A name of nine bytes with `c` at `at`: the first eight are hashed as one
// word, the ninth on its own, so every byte is tried in both places.
std::string NameWith(int c, std::size_t at)
{
    std::string name = "get_Font1";
    name[at] = static_cast<char>(c);
    return name;
}

TEST(Latin1Case, EveryByteInEveryPlaceFoldsOnlyWithItsOwnCapital)
{
    for (int c = 0; c < 256; ++c) {
        // The byte 0x20 apart: its capital or small letter for a letter, for
        // any other byte one that must stay apart ('@' and '`', '×' and '÷').
        const int partner = IsLower(c) ? c - 0x20 : IsUpper(c) ? c + 0x20 : c ^ 0x20;
        const bool letter = IsLower(c) || IsUpper(c);
        for (std::size_t at = 0; at < 9; ++at) {
            const std::string name = NameWith(c, at);
            const std::string other = NameWith(partner, at);
            SCOPED_TRACE("byte " + std::to_string(c) + " at " + std::to_string(at));
            EXPECT_EQ(EqualFolded(name, other), letter);
            if (letter)
                EXPECT_EQ(FoldedHash(name), FoldedHash(other));
            else
                EXPECT_NE(FoldedHash(name), FoldedHash(other));
        }
    }
}

TEST(Latin1Case, LengthsAroundTheWordSizeHashAlikeOnlyWhenFoldedAlike)
{
    const std::string upper = "CREATEWINDOWEXW_\xC9T\xC9";
    const std::string lower = "createwindowexw_\xE9t\xE9";
    for (std::size_t length = 0; length <= upper.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(FoldedHash(upper.substr(0, length)), FoldedHash(lower.substr(0, length)));
        EXPECT_TRUE(EqualFolded(upper.substr(0, length), lower.substr(0, length)));
        if (length > 0) {
            EXPECT_NE(FoldedHash(upper.substr(0, length)), FoldedHash(upper.substr(0, length - 1)));
            // A zero byte more is another name, though it folds to the padding.
            EXPECT_NE(FoldedHash(upper.substr(0, length)), FoldedHash(upper.substr(0, length) + '\0'));
        }
    }
}

TEST(AsciiCase, OnlyAToZFoldInPascalsCaseRule)
{
    for (int c = 0; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        const bool small = c >= 'a' && c <= 'z';
        const std::string capital(1, static_cast<char>(small ? c - 0x20 : c));
        EXPECT_EQ(UpperAscii(byte), capital) << c;
        EXPECT_TRUE(EqualAsciiCaseBlind("x" + byte, "X" + capital)) << c;
        // The Latin-1 letters and every other byte 0x20 apart stay apart.
        if (!small && !(c >= 'A' && c <= 'Z')) {
            EXPECT_FALSE(EqualAsciiCaseBlind(byte, std::string(1, static_cast<char>(c ^ 0x20)))) << c;
        }
    }
    EXPECT_TRUE(EqualAsciiCaseBlind("StdCall", "STDCALL"));
    EXPECT_FALSE(EqualAsciiCaseBlind("stdcall", "stdcal"));
    EXPECT_TRUE(EqualAsciiCaseBlind("", ""));
}

}  // namespace
}  // namespace vintrel
