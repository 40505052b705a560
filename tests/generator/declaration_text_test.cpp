/*
 * Checks how the parameter text of a table row becomes pieces of Pascal source: the signature that
 * ends a declaration, the argument list of a call, and the names in that list. Signature reads its
 * text from a cell of a DeclarationTable, while the two directive checks and ParmsToArgs take the
 * text itself. AnyArgumentName works on what ParmsToArgs returns, so its test runs the two in that
 * order. The cases sit in tables of input and expected result, and a failure shows the input text.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "generator/declaration_text.h"

namespace vintrel {
namespace {

// One parameter text with what is expected of it: Signature without and with the stdcall option,
// then ParmsToArgs.
struct ParmsCase {
    std::string parms;
    std::string signature;
    std::string stdCallSignature;
    std::string args;
};

// Signature adds ";" unless the text already ends in one, then " stdcall;" if the option is on and
// the text does not end with a convention of its own. So "(A, B: Integer)" gives "(A, B:
// Integer);" and then "(A, B: Integer); stdcall;".
TEST(DeclarationText, SignatureAndArgumentsOfParameterTexts)
{
    // The argument list ends at the first ")"; without one it is empty. Each "var " goes, and each
    // type from its ":" up to the next ";" gives way to a comma. "(A:Integer;var  B:PChar)" loses
    // "var " and becomes "(A:Integer; B:PChar)", then "(A, B)". Blanks outside the removed parts
    // stay, as in "(A )", and so do const and out.
    const ParmsCase cases[] = {
        {"(A: Integer; var B: PChar): Integer;", "(A: Integer; var B: PChar): Integer;",
            "(A: Integer; var B: PChar): Integer; stdcall;", "(A, B)"},
        {"", ";", "; stdcall;", ""},
        {";", ";", "; stdcall;", ""},
        {":Integer;", ":Integer;", ":Integer; stdcall;", ""},
        {"(A, B: Integer)", "(A, B: Integer);", "(A, B: Integer); stdcall;", "(A, B)"},
        // A text naming its own convention takes none from the option.
        {"(var A: Integer): Integer; stdcall;", "(var A: Integer): Integer; stdcall;",
            "(var A: Integer): Integer; stdcall;", "(A)"},
        {"(A: LongInt): LongInt; cdecl", "(A: LongInt): LongInt; cdecl;", "(A: LongInt): LongInt; cdecl;", "(A)"},
        {"(F: PAnsiChar); cdecl; varargs", "(F: PAnsiChar); cdecl; varargs;", "(F: PAnsiChar); cdecl; varargs;",
            "(F)"},
        {"; CDecl", "; CDecl;", "; CDecl;", ""},
        {"(A : Integer)", "(A : Integer);", "(A : Integer); stdcall;", "(A )"},
        {"(A:Integer;var  B:PChar)", "(A:Integer;var  B:PChar);", "(A:Integer;var  B:PChar); stdcall;", "(A, B)"},
        {"()", "();", "(); stdcall;", "()"},
        // A blank after the last ";" is another character.
        {"(A: Integer); ", "(A: Integer); ;", "(A: Integer); ; stdcall;", "(A)"},
        {"(A: Integer", "(A: Integer;", "(A: Integer; stdcall;", ""},
        {"(A: Integer; B: Byte)", "(A: Integer; B: Byte);", "(A: Integer; B: Byte); stdcall;", "(A, B)"},
        {"(A:Integer;B:Byte)", "(A:Integer;B:Byte);", "(A:Integer;B:Byte); stdcall;", "(A,B)"},
        {"(var  A: Integer)", "(var  A: Integer);", "(var  A: Integer); stdcall;", "( A)"},
        {"(A: Integer)(B: Byte);", "(A: Integer)(B: Byte);", "(A: Integer)(B: Byte); stdcall;", "(A)"},
        {"(const A: Integer)", "(const A: Integer);", "(const A: Integer); stdcall;", "(const A)"},
        {"(out A: Integer)", "(out A: Integer);", "(out A: Integer); stdcall;", "(out A)"},
        {"(VAR A: Integer; vAr B: Byte)", "(VAR A: Integer; vAr B: Byte);", "(VAR A: Integer; vAr B: Byte); stdcall;",
            "(A, B)"},
        // Removing one "var " can make the next; the search starts over.
        {"(vvar ar A: Integer)", "(vvar ar A: Integer);", "(vvar ar A: Integer); stdcall;", "(A)"},
        // "var " is matched as four characters, not as a word.
        {"(Avar B: Integer; varX: Byte)", "(Avar B: Integer; varX: Byte);",
            "(Avar B: Integer; varX: Byte); stdcall;", "(AB, varX)"},
        // Only A to Z fold: an accented letter is no "a".
        {"(v\xE1r A: Integer)", "(v\xE1r A: Integer);", "(v\xE1r A: Integer); stdcall;", "(v\xE1r A)"},
        {"(A: array of Byte; B: T)", "(A: array of Byte; B: T);", "(A: array of Byte; B: T); stdcall;", "(A, B)"},
        // A text no compiler takes: what is left of it must not open a
        // comment in the call ("(*" would run to the file's end).
        {"(var *: Integer)", "(var *: Integer);", "(var *: Integer); stdcall;", "( *)"},
    };
    DeclarationTable table;
    for (const ParmsCase& c : cases) {
        SCOPED_TRACE(c.parms);
        // Every case overwrites the same cell, so one table serves them all.
        table.SetCell(ParmsColumn, 2, c.parms);
        EXPECT_EQ(Signature(table, 2, false), c.signature);
        EXPECT_EQ(Signature(table, 2, true), c.stdCallSignature);
        EXPECT_EQ(ParmsToArgs(c.parms), c.args);
    }
}

// The convention must be a whole directive after a ";", in any case of letters, and only varargs
// may follow it. In "(A: LongInt): cdecl" the word stands where the result type does, and in
// "(cdecl: LongInt)" it is a parameter's name, so neither counts.
TEST(DeclarationText, ACallingConventionDirectiveMustEndTheText)
{
    // Blanks around the last ";" do not matter: ": LongInt;pascal ;" still ends with a convention.
    const std::pair<std::string, bool> cases[] = {
        {"(A: LongInt): LongInt; cdecl", true},
        {"(A: LongInt): LongInt; stdcall;", true},
        {"; cdecl", true},
        {"; cdecl; varargs", true},
        {": LongInt;pascal ;", true},
        {"(A: LongInt); register", true},
        {"(A: LongInt); safecall", true},
        {"(A: LongInt); STDCALL", true},
        {"", false},
        {"cdecl", false},
        {"(A: LongInt): cdecl", false},
        {"(cdecl: LongInt)", false},
        {"(A: LongInt); varargs", false},
        {"(A: LongInt); xcdecl", false},
        {"(A: LongInt); cdecl; overload", false},
    };
    for (const auto& [parms, expected] : cases)
        EXPECT_EQ(EndsWithCallingConvention(parms), expected) << parms;
}

// An unwritten cell must give the same as the empty text in the cases above, and reading it must
// work on a const table.
TEST(DeclarationText, SignatureOfACellNeverWrittenIsASemicolon)
{
    const DeclarationTable table;
    EXPECT_EQ(Signature(table, 3, false), ";");
    EXPECT_EQ(Signature(table, 3, true), "; stdcall;");
}

TEST(DeclarationText, VariableArgumentsAreTheVarargsDirectiveAmongTheLastOnes)
{
    // The directive may stand before or after the convention. As a parameter's name, as the result
    // type or as part of a longer word it does not count.
    const std::pair<std::string, bool> cases[] = {
        {"(F: PAnsiChar): LongInt; cdecl; varargs", true},
        {"(F: PAnsiChar); cdecl; varargs;", true},
        {"(F: PAnsiChar); VARARGS; cdecl", true},
        {"; cdecl ; VarArgs ;", true},
        {"(F: PAnsiChar): LongInt; cdecl", false},
        {"(varargs: LongInt)", false},
        {"(F: PAnsiChar): varargs", false},
        {"(F: PAnsiChar); xvarargs", false},
        {"", false},
    };
    for (const auto& [parms, expected] : cases)
        EXPECT_EQ(TakesVariableArguments(parms), expected) << parms;
}

TEST(DeclarationText, ArgumentNamesAreTheParametersWithoutModifiers)
{
    // ParmsToArgs leaves const and out in its text, so AnyArgumentName has to skip them to reach
    // the bare names. The last four cases have no names, whether the list is "()" or empty.
    const std::pair<std::string, std::vector<std::string_view>> cases[] = {
        {"(A: Integer; var B: PChar): Integer;", {"A", "B"}},
        {"(A, B: Integer)", {"A", "B"}},
        {"(const A: Integer; out B: Byte; constref C: T)", {"A", "B", "C"}},
        {"(var  devHandle : Pointer)", {"devHandle"}},
        {"(A:Integer;B:Byte); cdecl", {"A", "B"}},
        {"()", {}},
        {":Integer;", {}},
        {"", {}},
        {"(A: Integer", {}},
    };
    for (const auto& [parms, names] : cases) {
        SCOPED_TRACE(parms);
        // The views collected below own no characters, so the text they come from is kept in a
        // variable that outlives the comparison.
        const std::string args = ParmsToArgs(parms);
        std::vector<std::string_view> seen;
        // Answering false for each name makes the search visit them all, in order, and return
        // false itself.
        EXPECT_FALSE(AnyArgumentName(args, [&](std::string_view name) {
            seen.push_back(name);
            return false;
        }));
        EXPECT_EQ(seen, names);
        // The first name that passes ends the search.
        int calls = 0;
        // The callback is true from its first call on, so the count shows whether the search went
        // any further. Without names it is not called and the result is false.
        EXPECT_EQ(AnyArgumentName(args, [&](std::string_view) { return ++calls > 0; }), !names.empty());
        EXPECT_EQ(calls, names.empty() ? 0 : 1);
    }
}

}  // namespace
}  // namespace vintrel
