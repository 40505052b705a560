#include <gtest/gtest.h>

#include <string_view>

#include "binding/toml_guard.h"

// toml++ is given only ASCII (see toml_guard.h for why): a string's
// characters beyond it become TOML's own escapes, which toml++ reads back as
// the same characters (a literal string's as a basic string of the same
// value), a comment's become "?", and those TOML gives no escape for are
// refused at their line. "\xC3\x89" is "É" in UTF-8.

namespace vintrel {
namespace {

TEST(TomlGuard, EscapesStringsAndRefusesWhatTomlCannotEscape)
{
    const struct {
        std::string_view text;
        std::string_view ascii;  // empty: refused
        int line;
    } cases[] = {
        {"unit = \"\xC3\x89t\xC3\xA9\"\n", "unit = \"\\u00C9t\\u00E9\"\n", 0},
        {"unit = \"\xE2\x82\xAC \xF0\x9F\x98\x80\"\n", "unit = \"\\u20AC \\U0001F600\"\n", 0},
        {"# \xC3\x89t\xC3\xA9\nunit = \"a\"\n", "# ??t??\nunit = \"a\"\n", 0},
        {"p = \"\"\"(a: \"\xC3\x89\")\n\xC3\x89\"\"\"\n", "p = \"\"\"(a: \"\\u00C9\")\n\\u00C9\"\"\"\n", 0},
        {"unit = \"a\\\"\xC3\x89\"\n", "unit = \"a\\\"\\u00C9\"\n", 0},
        {"dll = \"C:\\\\\xC3\x89t\xC3\xA9\"\n", "dll = \"C:\\\\\\u00C9t\\u00E9\"\n", 0},  // an escaped backslash, then a letter
        // A literal string has no escapes: the same value as a basic string.
        {"unit = '\xC3\x89 \\ \"'\n", "unit = \"\\u00C9 \\\\ \\\"\"\n", 0},
        {"['caf\xC3\xA9']\np = '''a\n'b'\xC3\xA9'''\n", "[\"caf\\u00E9\"]\np = \"\"\"a\n'b'\\u00E9\"\"\"\n", 0},
        {"unit = \"a\"\n\xC3\x89 = 1\n", "", 2},            // a key
        {"unit = \"a\" \xC3\x89\n", "", 1},                 // after the string has ended
        {"unit = \"\"\"a\nb\\\xC3\x89\"\"\"\n", "", 2},     // TOML has no such escape
        {"unit = \"\xC3\"\n", "", 1},                       // a cut sequence
        {"unit = \"\xC0\x80\"\n", "", 1},                   // an overlong zero
    };
    for (const auto& [text, ascii, line] : cases) {
        const AsciiToml result = AsciiTomlText(text);
        EXPECT_EQ(result.text, ascii) << text;
        EXPECT_EQ(result.errorLine, line) << text;
        EXPECT_EQ(result.error == nullptr, line == 0) << text;
    }
}

}  // namespace
}  // namespace vintrel
