#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vintrel {

// Free Pascal counts only the first 127 characters of an identifier. A routine
// keeps one character to spare for its loader variable "_" + identifier.
inline constexpr std::size_t SignificantLength = 127;
inline constexpr std::size_t MaxRoutineIdentifier = SignificantLength - 1;

// A letter or "_", then letters, digits or "_" (ASCII only).
bool IsIdentifierSyntax(std::string_view text);

// One of the words Delphi (old or current) or Free Pascal in delphi or objfpc
// mode rejects as an identifier, whatever the case of its letters.
bool IsReservedWord(std::string_view text);

// `name`, with "_" appended while it is a reserved word or in `takenUpper`
// (upper-cased names, so case is ignored); the result is added to it.
std::string ClaimFreeName(std::string name, std::unordered_set<std::string>& takenUpper);

// An identifier made from any text: a 32-bit decoration ("_f@8", "f@8",
// "@f@8") dropped, every character that cannot stand in an identifier
// replaced by "_", "_" put before a leading digit or in place of nothing, "_"
// after a reserved word, cut to `maxLength`.
std::string IdentifierFrom(std::string_view text, std::size_t maxLength);

}  // namespace vintrel
