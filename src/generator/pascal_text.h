#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

// `text` as a Pascal string constant: in single quotes with quotes doubled;
// control characters, "," and ";" as #N between quoted runs, so that no
// line break of AddLine can fall inside the quotes. "" gives ''.
std::string PascalString(std::string_view text);

// Free Pascal keeps only this many characters of an "external ... name"
// string, and Delphi refuses a longer string literal.
inline constexpr std::size_t LongestStringLiteral = 255;

// `text` as a constant expression of PascalString pieces of at most
// LongestStringLiteral characters each, joined by " + "; PascalString(text)
// itself when it is no longer. Delphi, and Free Pascal with long strings on
// (Delphi mode's default), join them into one constant of any length.
std::string PascalStringInPieces(std::string_view text);

// `text` in braces. A "}" in it is written as a comment of its own, (*}*),
// between brace comments, so the comment ends where the text does.
std::string PascalComment(std::string_view text);

}  // namespace vintrel
