#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

// Case-blind comparison of texts: a to z and the Latin-1 letters à to þ (not
// ÷) count as their capitals, every other byte as itself. Neither function
// folds a copy of its texts.

// A hash of the text as folded: texts that are equal folded hash the same.
std::size_t FoldedHash(std::string_view text);

bool EqualFolded(std::string_view a, std::string_view b);

// The two as function objects, for hash containers keyed by folded text.
struct FoldedTextHash {
    std::size_t operator()(std::string_view text) const { return FoldedHash(text); }
};
struct FoldedTextEqual {
    bool operator()(std::string_view a, std::string_view b) const { return EqualFolded(a, b); }
};

// Pascal's own case rule, for keywords and identifiers: a to z turned into A
// to Z, every other byte kept.
constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperAscii(std::string_view text);

// Whether the texts are equal under Pascal's case rule. Inline: keywords
// are looked up for every token a unit has.
constexpr bool EqualAsciiCaseBlind(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace vintrel
