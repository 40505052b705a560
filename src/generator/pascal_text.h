#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vintrel {

// `text` as a Pascal string constant: in single quotes with quotes doubled;
// control characters, "," and ";" as #N between quoted runs, so that no
// line break of AddLine can fall inside the quotes. "" gives ''.
std::string PascalString(std::string_view text);

// An integer as the unit writes every integer it makes from C: in decimal,
// which both compilers take for any value from Low(Int64) to High(UInt64),
// range checks on or off (in hex, a value above High(Int64) such as
// $FFFFFFFFFFFFFFFF is -1 to them and fails a range check).
std::string PascalInteger(std::int64_t value);
std::string PascalInteger(std::uint64_t magnitude, bool negative = false);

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
