#include "naming/pascal_words.h"

#include <algorithm>

#include "naming/word_set.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// Every word that one of the compilers a unit is meant for refuses as an
// identifier, so that a unit compiles in each: sorted, upper case.
// - Delphi: the reserved words of Embarcadero's "Fundamental Syntactic
//   Elements (Delphi)" (RAD Studio), and of the Delphi 7 Language Guide, which
//   adds OUT and says AT and ON "should be treated as reserved words"; both
//   reserve INLINE, which Free Pascal's Delphi mode does not.
// - Free Pascal: the Reference Guide's "Reserved words" sections (Turbo Pascal,
//   Object Pascal, Delphi reserved words) for its delphi and objfpc modes, as
//   its 3.2.2 compiler applies them (compiler/tokens.pas): objfpc mode adds
//   OPERATOR and CPPCLASS. The guide's Turbo Pascal list also names ABSOLUTE,
//   SELF and REINTRODUCE, which neither mode refuses, so they keep their names.
constexpr WordSet<71> ReservedWords({
    "AND", "ARRAY", "AS", "ASM", "AT", "BEGIN", "BITPACKED", "CASE", "CLASS", "CONST", "CONSTRUCTOR", "CPPCLASS",
    "DESTRUCTOR", "DISPINTERFACE", "DIV", "DO", "DOWNTO", "ELSE", "END", "EXCEPT", "EXPORTS", "FILE",
    "FINALIZATION", "FINALLY", "FOR", "FUNCTION", "GOTO", "IF", "IMPLEMENTATION", "IN", "INHERITED",
    "INITIALIZATION", "INLINE", "INTERFACE", "IS", "LABEL", "LIBRARY", "MOD", "NIL", "NOT", "OBJECT", "OF", "ON",
    "OPERATOR", "OR", "OTHERWISE", "OUT", "PACKED", "PROCEDURE", "PROGRAM", "PROPERTY", "RAISE", "RECORD",
    "REPEAT", "RESOURCESTRING", "SET", "SHL", "SHR", "STRING", "THEN", "THREADVAR", "TO", "TRY", "TYPE", "UNIT",
    "UNTIL", "USES", "VAR", "WHILE", "WITH", "XOR",
});

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// "_f@8", "f@8" and "@f@8" give "f": the stdcall and fastcall decorations of
// 32-bit names. Anything else comes back unchanged.
std::string_view WithoutDecoration(std::string_view name)
{
    const std::size_t at = name.rfind('@');
    if (at == std::string_view::npos || at + 1 == name.size() ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at) + 1, name.end(), IsDigit))
        return name;
    std::string_view core = name.substr(0, at);
    if (!core.empty() && (core.front() == '_' || core.front() == '@'))
        core.remove_prefix(1);
    return core.empty() ? name : core;
}

}  // namespace

// A plain loop: every name of every unit passes here.
bool IsIdentifierSyntax(std::string_view text)
{
    if (text.empty() || IsDigit(text.front()))
        return false;
    for (const char c : text) {
        if (!IsIdentifierChar(c))
            return false;
    }
    return true;
}

bool IsReservedWord(std::string_view text)
{
    return ReservedWords.Contains(text);
}

std::string IdentifierFrom(std::string_view text, std::size_t maxLength)
{
    std::string identifier(WithoutDecoration(text));
    std::replace_if(identifier.begin(), identifier.end(), [](char c) { return !IsIdentifierChar(c); }, '_');
    if (identifier.empty() || IsDigit(identifier.front()))
        identifier.insert(identifier.begin(), '_');
    if (IsReservedWord(identifier))
        identifier += '_';
    if (identifier.size() > maxLength)
        identifier.resize(maxLength);
    return identifier;
}

std::string ClaimFreeName(std::string name, std::unordered_set<std::string>& takenUpper)
{
    while (IsReservedWord(name) || takenUpper.count(UpperAscii(name)) != 0)
        name.push_back('_');
    takenUpper.insert(UpperAscii(name));
    return name;
}

}  // namespace vintrel
