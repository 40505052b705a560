#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// A binding file's text with nothing beyond ASCII, for toml++: each such
// character of a string as its \u escape (a literal string '...', which has
// no escapes, written as the basic string "..." of the same value), of a
// comment as one "?" a byte. toml++ 3.3 reaches an unreachable point (undefined
// behaviour) when it asks whether a character from U+00A1 on is whitespace,
// which it does wherever such a character stands outside a string; given
// only ASCII, it never asks. Where TOML has no escape for one (outside
// strings and comments, after a "\") or the bytes are not UTF-8,
// `errorLine` gets the line, `error` the reason, and the text is empty.
struct AsciiToml {
    std::string text;
    int errorLine = 0;
    const char* error = nullptr;
};
AsciiToml AsciiTomlText(std::string_view text);

}  // namespace vintrel
