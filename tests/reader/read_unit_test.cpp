#include "reader/read_unit.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using namespace std::string_literals;
using test::TempDir;
using test::WriteFileBytes;

const std::string Header = "Proc/Func|Name|Index|Parms";
// Rows 1 and 3 differ only in case; row 2 has a kind and text of its own.
const std::vector<std::string> InitialRows = {"|Foo|0|old", "Comment|Bar|1|keep", "|FOO|2|other"};

// Lines joined with CR LF, each line ended.
std::string UnitText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> WithHeader(const std::vector<std::string>& dataRows)
{
    std::vector<std::string> rows{Header};
    rows.insert(rows.end(), dataRows.begin(), dataRows.end());
    return rows;
}

// The table of InitialRows and a unit file to read into it.
class Reading {
public:
    Reading()
    {
        table.FormCreate();
        table.SetRowCount(static_cast<int>(InitialRows.size()) + 1);
        for (std::size_t i = 0; i < InitialRows.size(); ++i)
            SetRow(static_cast<int>(i) + 1, InitialRows[i]);
    }

    // Reads the bytes as a unit file; gives the failure message, or the empty
    // text when ReadUnit returned normally.
    std::string Read(const std::string& bytes)
    {
        WriteFileBytes(path, bytes);
        return ReadPath(path);
    }

    std::string ReadPath(const std::string& unitPath)
    {
        try {
            report = ReadUnit(table, unitPath, [this](const std::string& notice) {
                notices.push_back(notice);
                if (whileNoticeShown)
                    whileNoticeShown();
            });
        } catch (const Exception& e) {
            return e.what();
        }
        return {};
    }

    // Every shown row as "kind|name|index|parms", the header first.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            rows.push_back(table.Cell(KindColumn, row) + "|" + table.Cell(NameColumn, row) + "|" +
                           table.Cell(IndexColumn, row) + "|" + table.Cell(ParmsColumn, row));
        }
        return rows;
    }

    TempDir dir;
    std::string path = dir.File("unit.pas");
    DeclarationTable table;
    std::vector<std::string> notices;
    UnitReadReport report;
    std::function<void()> whileNoticeShown;

private:
    void SetRow(int row, const std::string& cells)
    {
        const std::size_t kindEnd = cells.find('|');
        const std::size_t nameEnd = cells.find('|', kindEnd + 1);
        const std::size_t indexEnd = cells.find('|', nameEnd + 1);
        table.SetCell(KindColumn, row, cells.substr(0, kindEnd));
        table.SetCell(NameColumn, row, cells.substr(kindEnd + 1, nameEnd - kindEnd - 1));
        table.SetCell(IndexColumn, row, cells.substr(nameEnd + 1, indexEnd - nameEnd - 1));
        table.SetCell(ParmsColumn, row, cells.substr(indexEnd + 1));
    }
};

struct HeadingCase {
    std::vector<std::string> heading;
    std::string kind;
    std::string parms;
};

const HeadingCase HeadingCases[] = {
    {{"Procedure Foo;"}, "Procedure", ";"},
    {{"Function Foo: Integer;"}, "Function", ":Integer;"},
    {{"Procedure Foo(A: Integer; var B: PChar);"}, "Procedure", "(A: Integer; var B: PChar);"},
    {{"Function Foo(A, B: Integer): LongInt; stdcall;"}, "Function", "(A, B: Integer):LongInt; stdcall;"},
    {{"Function Foo(A: Integer;", "  B: PChar): Integer;"}, "Function", "(A: Integer; B: PChar):Integer;"},
    {{"Procedure Foo; stdcall;"}, "Procedure", "; stdcall;"},
    // Across lines: each line's trailing blanks, its line end and the first
    // blank of the next line drop out (a broken line of the unit writer
    // comes back whole); other blanks and tabs stay.
    {{"Function Foo(   ", "  A: Integer;   ", "    ", "", " B: PChar\t)  : Integer;"}, "Function",
     "( A: Integer;B: PChar\t):Integer;"},
    {{"Procedure Foo(", ")", ";"}, "Procedure", "();"},
    // Directives up to the heading's last ";", with their blanks.
    {{"Function Foo(Fmt: PAnsiChar): LongInt; cdecl; varargs;"}, "Function", "(Fmt: PAnsiChar):LongInt; cdecl; varargs;"},
    {{"Procedure Foo;  overload ; deprecated 'use Bar; not Foo';"}, "Procedure",
     ";  overload ; deprecated 'use Bar; not Foo';"},
    {{"Procedure Foo(A: Byte);", "  cdecl;"}, "Procedure", "(A: Byte); cdecl;"},
    {{"Function Foo: System.Integer; stdcall;"}, "Function", ":System.Integer; stdcall;"},
    // Comments and strings inside the brackets stay, a ")" in them does not
    // end the list; a // comment drops out with its line end.
    {{"Procedure Foo(A: Byte { count) }; B: PChar (* ) *); const S: string = ')');"}, "Procedure",
     "(A: Byte { count) }; B: PChar (* ) *); const S: string = ')');"},
    {{"Procedure Foo(A: Byte; // count)", "  B: Word);"}, "Procedure", "(A: Byte; B: Word);"},
    {{"Procedure Foo(A: Byte; {", "  a) } B: Word);"}, "Procedure", "(A: Byte; { a) } B: Word);"},
    {{"Procedure {x} Foo (* y *) (A: Byte) // z", "; cdecl;"}, "Procedure", "(A: Byte); cdecl;"},
    // Hand-written headings: keywords in any case; the import clauses go,
    // since Build writes the unit's own, and the other directives stay.
    {{"function foo(a: Integer): Integer; cdecl; external 'x.dll' name 'foo';"}, "Function", "(a: Integer):Integer; cdecl;"},
    {{"PROCEDURE Foo; stdcall; External LibName Index 3;"}, "Procedure", "; stdcall;"},
    {{"Function Foo: Integer; external 'x.dll' delayed;"}, "Function", ":Integer;"},
    {{"procedure Foo; overload; external 'x.dll'", "  name 'foo2'; deprecated;"}, "Procedure", "; overload; deprecated;"},
};

TEST(ReadUnitTest, HeadingsGiveKindAndParameterText)
{
    Reading reading;
    for (const HeadingCase& c : HeadingCases) {
        SCOPED_TRACE(c.heading.front());
        std::vector<std::string> lines{"unit Sample;", "interface"};
        lines.insert(lines.end(), c.heading.begin(), c.heading.end());
        lines.push_back("Implementation");
        EXPECT_EQ(reading.Read(UnitText(lines)), "");
        EXPECT_EQ(reading.Rows(), WithHeader({c.kind + "|Foo|0|" + c.parms, InitialRows[1], InitialRows[2]}));
    }
    EXPECT_TRUE(reading.notices.empty());
}

struct UnitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> notices;
    std::string failure;
    std::vector<std::string> dataRows;
};

const UnitCase UnitCases[] = {
    {"empty file", "", {"UNIT not found"}, "", InitialRows},
    {"only blanks and empty lines", "  \r\n\r\n", {"UNIT not found"}, "", InitialRows},
    {"no unit", UnitText({"interface", "Procedure Foo;", "end."}), {"UNIT not found"}, "", InitialRows},
    {"no interface", UnitText({"unit Sample;", "Procedure Foo;", "end."}), {"INTERFACE not found"}, "",
     InitialRows},
    {"keywords unit and interface in any case", UnitText({"UNIT Sample;", "InterFace", "Procedure Foo;", "end."}),
     {}, "", {"Procedure|Foo|0|;", InitialRows[1], InitialRows[2]}},
    {"file ends inside a heading",
     UnitText({"unit Sample;", "interface", "Procedure Bar(X: Byte);", "Function Foo(A: Integer;"}), {},
     "Invalid source file", {"Function|Foo|0|old", "Procedure|Bar|1|(X: Byte);", InitialRows[2]}},
    {"26 in the middle of a heading",
     UnitText({"unit Sample;", "interface", "Function Foo(A: Integer;\x1a B: Byte);", "Procedure Bar;"}), {},
     "Invalid source file", {"Function|Foo|0|old", InitialRows[1], InitialRows[2]}},
    {"NUL and bytes above 127 are characters like others",
     UnitText({"unit Sample;", "interface", "Procedure Foo(A: \xE9t\xE9\0; B: \xFF);"s, "\0\x80 Procedure Bar;"s,
               "end."}),
     {}, "", {"Procedure|Foo|0|(A: \xE9t\xE9\0; B: \xFF);"s, "Procedure|Bar|1|;", InitialRows[2]}},
    {"lower-case unit followed by blanks",
     UnitText({"unit sample;", "interface", "procedure foo;", "implementation", "end.", "  "}), {}, "",
     {"Procedure|Foo|0|;", InitialRows[1], InitialRows[2]}},
    {"lower-case unit ending in a line end",
     UnitText({"unit sample;", "interface", "function foo: integer;", "implementation", "end."}), {}, "",
     {"Function|Foo|0|:integer;", InitialRows[1], InitialRows[2]}},
    // LF alone, CR alone and CR LF each end a line, as for the compilers.
    {"LF line ends", "unit Sample;\ninterface\nProcedure Foo(A: Integer;\n  B: Byte);\nImplementation\nend.\n", {}, "",
     {"Procedure|Foo|0|(A: Integer; B: Byte);", InitialRows[1], InitialRows[2]}},
    {"mixed line ends",
     "unit Sample;\r\ninterface\n{ Exported as Bar }\rProcedure X(A: Integer; // a\n  B: Byte);\r\nimplementation\n"
     "Procedure Foo;\r\n",
     {}, "", {InitialRows[0], "Procedure|Bar|1|(A: Integer; B: Byte);", InitialRows[2]}},
    {"unit on one line", "unit Sample; interface Procedure Foo; Implementation", {}, "", InitialRows},
    {"walk stops after the heading that read the last line",
     UnitText({"unit Sample;", "interface", "Procedure Foo(A: Integer;", "  B: Byte); Procedure Bar;"}), {}, "",
     {"Procedure|Foo|0|(A: Integer; B: Byte);", InitialRows[1], InitialRows[2]}},
    {"name matched case-blind, first of two rows",
     UnitText({"unit Sample;", "interface", "Procedure FOO(X: Byte);", "end."}), {}, "",
     {"Procedure|Foo|0|(X: Byte);", InitialRows[1], InitialRows[2]}},
    {"header row never found",
     UnitText({"unit Sample;", "interface", "Procedure Name;", "Function Parms: Integer;", "end."}), {}, "",
     InitialRows},
    {"keywords in any case", UnitText({"unit Sample;", "interface", "PROCEDURE Foo;", "function Bar;", "end."}),
     {}, "", {"Procedure|Foo|0|;", "Function|Bar|1|;", InitialRows[2]}},
    // Two texts for one routine: which one the unit means is not known, so
    // the row keeps its own (see HeadingsAcrossAConditionalAreNamedNotGlued).
    {"duplicate headings with two texts leave their row",
     UnitText({"unit Sample;", "interface", "Procedure Foo;", "Function Foo: Byte;", "end."}), {}, "",
     {InitialRows[0], InitialRows[1], InitialRows[2]}},
    {"result type with a dot", UnitText({"unit Sample;", "interface", "Function Foo: System.Integer;", "end."}),
     {}, "", {"Function|Foo|0|:System.Integer;", InitialRows[1], InitialRows[2]}},
    {"comments skipped",
     UnitText({"unit Sample;", "interface", "{ see Function Foo for details }", "(* Procedure Bar; *)",
               "// Procedure Foo;", "{ Implementation", "}", "Procedure Bar;", "end."}),
     {}, "", {InitialRows[0], "Procedure|Bar|1|;", InitialRows[2]}},
    {"strings hold no comments", UnitText({"unit Sample;", "interface", "Const S = '{';", "Procedure Bar;", "end."}),
     {}, "", {InitialRows[0], "Procedure|Bar|1|;", InitialRows[2]}},
    {"Const, Type and Var sections skipped",
     UnitText({"unit Sample;", "interface", "Const", " X = 'Procedure Foo;';", " Y: array[0..1] of Integer = (1; 2);",
               "Type", " TCallback = function(a: LongInt): LongInt; cdecl;",
               " TRec = packed record f: procedure(x: Byte); stdcall; g: Byte; end;", " PRec = ^TRec;",
               " EFoo = class(Exception);", "Var", " Foo: Integer;", "Procedure Bar(X: Byte);", "end."}),
     {}, "", {InitialRows[0], "Procedure|Bar|1|(X: Byte);", InitialRows[2]}},
    {"Implementation ends a section",
     UnitText({"unit Sample;", "interface", "Type", " T = Integer;", "Implementation", "Procedure Foo;", "end."}), {},
     "", InitialRows},
    {"unknown names passed over",
     UnitText({"unit Sample;", "interface", "Procedure Baz(Bar: Integer); Function Foo: Byte;", "end."}), {}, "",
     {"Function|Foo|0|:Byte;", InitialRows[1], InitialRows[2]}},
    {"Implementation ends the walk",
     UnitText({"unit Sample;", "interface", "Implementation", "Procedure Foo;", "end."}), {}, "", InitialRows},
    {"lower-case implementation ends it too",
     UnitText({"unit Sample;", "interface", "implementation", "Procedure Foo;", "end."}), {}, "", InitialRows},
    {"implementation ends a section in any case",
     UnitText({"unit Sample;", "interface", "type", " T = Integer;", "IMPLEMENTATION", "Procedure Foo;", "end."}), {},
     "", InitialRows},
    {"unit keyword inside a comment is none",
     UnitText({"{ a Unit for Other.dll }", "interface", "Procedure Bar;", "end."}), {"UNIT not found"}, "",
     InitialRows},
};

TEST(ReadUnitTest, UnitsChangeOnlyTheRowsTheyDeclare)
{
    for (const UnitCase& c : UnitCases) {
        SCOPED_TRACE(c.name);
        Reading reading;
        EXPECT_EQ(reading.Read(c.bytes), c.failure);
        EXPECT_EQ(reading.notices, c.notices);
        EXPECT_EQ(reading.Rows(), WithHeader(c.dataRows));
    }
}

// The "Exported as" line wins over the heading's name, even when it names no
// row: such a heading is not read into a row of a similar name but reported.
TEST(ReadUnitTest, ExportedAsLinesPickTheirRowsByExactName)
{
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "{ Exported as FOO }", "Procedure Foo_1(X: Byte);",
                                      "{ Exported as Gone }", "Procedure Foo;", "{ Exported as Bar }  ",
                                      "Function Anything: Byte;", "Procedure Missing;", "end."})),
              "");
    EXPECT_EQ(reading.Rows(), WithHeader({InitialRows[0], "Function|Bar|1|:Byte;", "Procedure|FOO|2|(X: Byte);"}));
    EXPECT_EQ(reading.report.unfound, (std::vector<std::string>{"Gone", "Missing"}));
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report),
              "2 headings name no exported name of the DLL, and were not read: Gone, Missing");
}

struct ConditionalCase {
    const char* what;
    std::vector<std::string> interface;
    std::string barRow;  // row 2 after the reading
    std::vector<std::string> notRead;
    std::string win32Parms{};  // the text kept for win32 beside the row's, if any
};

// A conditional inside a heading's directives would be lost and its branches
// glued ("stdcallcdecl"); a routine declared once per branch of a conditional
// on anything but the machine has no one text. Such a heading is named and its
// row keeps its cells; a conditional among import clauses, which Build writes
// itself, or the same heading twice, is read. A heading declared once per
// machine (branches on WIN64, CPUX64, CPU386 or SizeOf(Pointer), as both
// compilers define them) is a text for each: the row gets win64's, which is
// what a unit for both machines built from the table writes in its
// {$IF SizeOf(Pointer) = 8} branch, and win32's is kept beside it.
const ConditionalCase ConditionalCases[] = {
    {"directives across a conditional",
     {"function Bar(a: Cardinal): Cardinal; {$IFDEF WIN32}stdcall{$ELSE}cdecl{$ENDIF}; external ZLIB;"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"a result type across a conditional",
     {"function Bar: {$IFDEF WIN64}Int64{$ELSE}LongInt{$ENDIF};"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"one heading per branch of another conditional",
     {"{$IFDEF FPC}", "function Bar(a: Int64): Int64;", "{$ELSE}", "function Bar(a: LongInt): LongInt;", "{$ENDIF}"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"one heading per machine under WIN64",
     {"{$IFDEF WIN64}", "function Bar(a: Int64): Int64;", "{$ELSE}", "function Bar(a: LongInt): LongInt;", "{$ENDIF}"},
     "Function|Bar|1|(a: Int64):Int64;",
     {},
     "(a: LongInt):LongInt;"},
    {"one heading per machine under CPUX64",
     {"{$ifdef cpux64}", "function Bar(a: Int64): Int64;", "{$else}", "function Bar(a: LongInt): LongInt;", "{$endif}"},
     "Function|Bar|1|(a: Int64):Int64;",
     {},
     "(a: LongInt):LongInt;"},
    {"win32's heading first under CPU386",
     {"{$IFDEF CPU386}", "function Bar(a: LongInt): LongInt;", "{$ELSE}", "function Bar(a: Int64): Int64;", "{$ENDIF}"},
     "Function|Bar|1|(a: Int64):Int64;",
     {},
     "(a: LongInt):LongInt;"},
    {"one heading per machine on the pointer's size",
     {"{$IF SizeOf(Pointer) = 8}", "function Bar(a: Int64): Int64;", "{$ELSE}", "function Bar(a: LongInt): LongInt;",
      "{$IFEND}"},
     "Function|Bar|1|(a: Int64):Int64;",
     {},
     "(a: LongInt):LongInt;"},
    {"the machine's branch inside another conditional",
     {"{$IFDEF FPC}", "{$IFDEF WIN64}", "function Bar(a: Int64): Int64;", "{$ELSE}", "function Bar(a: LongInt): LongInt;",
      "{$ENDIF}", "{$ENDIF}"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"a third heading after the machines' two",
     {"{$IFDEF WIN64}", "function Bar(a: Int64): Int64;", "{$ELSE}", "function Bar(a: LongInt): LongInt;", "{$ENDIF}",
      "function Bar(a: Int64): Int64;"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"a procedure on one machine and a function on the other",
     {"{$IFDEF WIN64}", "function Bar(a: Int64): Int64;", "{$ELSE}", "procedure Bar(a: LongInt);", "{$ENDIF}"},
     "Comment|Bar|1|keep",
     {"Bar"}},
    {"import clauses across a conditional",
     {"function Bar(a: Cardinal): Cardinal; cdecl; {$IFDEF WIN64}external 'a64.dll'{$ELSE}external 'a.dll'{$ENDIF};"},
     "Function|Bar|1|(a: Cardinal):Cardinal; cdecl;",
     {}},
    {"the same heading in both branches",
     {"{$IFDEF WIN64}", "procedure Bar(a: Pointer);", "{$ELSE}", "procedure Bar(a: Pointer);", "{$ENDIF}"},
     "Procedure|Bar|1|(a: Pointer);",
     {}},
};

TEST(ReadUnitTest, HeadingsAcrossAConditionalAreNamedNotGlued)
{
    for (const ConditionalCase& c : ConditionalCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {"unit Sample;", "interface"};
        lines.insert(lines.end(), c.interface.begin(), c.interface.end());
        lines.push_back("implementation");
        Reading reading;
        EXPECT_EQ(reading.Read(UnitText(lines)), "");
        EXPECT_EQ(reading.Rows()[2], c.barRow);
        EXPECT_EQ(reading.report.notRead, c.notRead);
        const auto& win32 = reading.report.sections.win32Routines;
        EXPECT_EQ(win32.contains("Bar") ? win32.at("Bar").parms : "", c.win32Parms);
        if (win32.contains("Bar")) {
            EXPECT_EQ(win32.at("Bar").win64Parms, reading.table.Cell(ParmsColumn, 2));
        }
    }
    Reading reading;
    reading.Read(UnitText({"unit Sample;", "interface", ConditionalCases[0].interface[0], "implementation"}));
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report),
              "No heading was read: 1 heading holds a conditional or is declared once per branch, and was not read: "
              "Bar");
}

// A hand-written unit groups its machines' headings: one branch holds
// several, each of which gets a text per machine.
TEST(ReadUnitTest, BranchesOfSeveralHeadingsGiveEachATextPerMachine)
{
    Reading reading;
    // Bar's headings stand second in their branches, no directive just above them.
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "{$IF SizeOf(Pointer) = 8}", "procedure Baz(x: Int64);",
                                      "procedure Bar(a: Int64);", "{$ELSE}", "procedure Baz(x: LongInt);",
                                      "procedure Bar(a: LongInt);", "{$IFEND}", "implementation"})),
              "");
    EXPECT_EQ(reading.Rows()[2], "Procedure|Bar|1|(a: Int64);");
    const auto& win32 = reading.report.sections.win32Routines;
    ASSERT_TRUE(win32.contains("Bar"));
    EXPECT_EQ(win32.at("Bar").parms, "(a: LongInt);");
    EXPECT_EQ(win32.at("Bar").win64Parms, "(a: Int64);");
    EXPECT_TRUE(reading.report.notRead.empty());
}

const std::vector<std::string> BindingLines = {
    "{ Interface for Sample.dll }",
    "{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }",
    "Unit Sample;",
    "",
    "Interface",
    "",
    "Uses Windows;",
    "",
    "{ From the Windows unit: TPoint, COORD }",
    "Const",
    " ANSWER = 42;",
    " NAME = 'x';",
    "",
    "Type",
    " {$IFDEF FPC}{$PACKRECORDS C}{$ENDIF}",
    " { pair holds pointer-sized fields }",
    " pair = record",
    "  a: Pointer;",
    " end;",
    " Ppair = ^pair;",
    "",
    "Procedure Foo(p: Ppair);",
    "",
    "Implementation",
};

std::vector<std::string> Names(const std::vector<PascalDeclaration>& declarations)
{
    std::vector<std::string> names;
    for (const PascalDeclaration& declaration : declarations)
        names.push_back(declaration.name);
    return names;
}

// A unit Vintrel wrote from a header brings its Const and Type sections back
// by declaration, each comment with the declaration below it, so that a
// header read again adds none twice; tests/header proves the bytes of real
// units built again.
TEST(ReadUnitTest, TakesBackTheSectionsOfAUnitVintrelWrote)
{
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText(BindingLines)), "");
    const HeaderBindings& sections = reading.report.sections;
    EXPECT_EQ(sections.windowsTypes, (std::vector<std::string>{"TPoint", "COORD"}));
    EXPECT_EQ(Names(sections.constants), (std::vector<std::string>{"ANSWER", "NAME"}));
    EXPECT_EQ(Names(sections.types), (std::vector<std::string>{"", "pair", "Ppair"}));
    ASSERT_EQ(sections.types.size(), 3u);
    EXPECT_EQ(sections.types[1].lines,
              (std::vector<std::string>{" { pair holds pointer-sized fields }", " pair = record", "  a: Pointer;", " end;"}));
    EXPECT_EQ(reading.Rows()[1], "Procedure|Foo|0|(p: Ppair);");
}

// Without the banner the sections are the user's own: they are passed over.
TEST(ReadUnitTest, LeavesTheSectionsOfOtherUnits)
{
    Reading reading;
    std::vector<std::string> lines = BindingLines;
    lines[1] = "{ written by hand }";
    EXPECT_EQ(reading.Read(UnitText(lines)), "");
    EXPECT_TRUE(reading.report.sections.Empty());
    EXPECT_TRUE(reading.report.unread.empty());
    EXPECT_EQ(reading.Rows()[1], "Procedure|Foo|0|(p: Ppair);");
}

// The edits people make to a unit leave its sections readable: a section
// that runs into the next one, keywords in another case, declarations
// indented otherwise, empty lines and comments between them, LF line ends.
// What comes back is in the generator's form (tests/header proves the bytes
// of real units built again); a comment a user wrote goes with the
// declaration below it, as a header's does.
TEST(ReadUnitTest, TakesBackSectionsEditedByHand)
{
    std::vector<std::string> lines = BindingLines;
    lines[12] = "  EXTRA   =   1;";  // no empty line ends the Const section
    lines[9] = "  const";
    lines[13] = "TYPE";
    lines[15] = "  { a note of the user's }";
    lines[16] = "       pair = RECORD";
    lines[17] = "   a: Pointer;";
    lines[18] = "end;";
    lines.insert(lines.begin() + 11, "");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    Reading reading;
    EXPECT_EQ(reading.Read(text), "");
    const HeaderBindings& sections = reading.report.sections;
    EXPECT_EQ(Names(sections.constants), (std::vector<std::string>{"ANSWER", "NAME", "EXTRA"}));
    EXPECT_EQ(sections.constants.back().lines, (std::vector<std::string>{" EXTRA   =   1;"}));
    EXPECT_EQ(Names(sections.types), (std::vector<std::string>{"", "pair", "Ppair"}));
    ASSERT_EQ(sections.types.size(), 3u);
    EXPECT_EQ(sections.types[1].lines, (std::vector<std::string>{" { a note of the user's }", " pair = record",
                                                                 "  a: Pointer;", " end;"}));
    EXPECT_TRUE(reading.report.unread.empty());
    EXPECT_EQ(reading.Rows()[1], "Procedure|Foo|0|(p: Ppair);");
}

// A section Read cannot take back (its keyword not alone on its line, so
// not in a form the generator writes) and a macro's routine without its body
// are named, each declaration, never dropped without a word.
TEST(ReadUnitTest, NamesWhatItCannotTakeBack)
{
    std::vector<std::string> lines = BindingLines;
    lines[9] = "Const ANSWER = 42;";
    lines.erase(lines.begin() + 10);
    lines.insert(lines.end() - 2, {"", MacroRoutinesComment, "Function Twice(x: LongInt):LongInt;"});
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText(lines)), "");
    EXPECT_TRUE(reading.report.sections.constants.empty());
    EXPECT_EQ(Names(reading.report.sections.types), (std::vector<std::string>{"", "pair", "Ppair"}));
    EXPECT_EQ(reading.report.unread, (std::vector<std::string>{"ANSWER", "NAME", "Twice"}));
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report),
              "3 declarations of the unit's own (constants, types, routines) were not read: ANSWER, NAME, Twice");
}

// Read into a workspace: the sections a unit brings replace the workspace's;
// a unit without any leaves them.
TEST(ReadUnitTest, ReadIntoAWorkspaceKeepsTheSectionsForBuild)
{
    TempDir dir;
    const std::string withSections = dir.File("with.pas");
    const std::string without = dir.File("without.pas");
    WriteFileBytes(withSections, UnitText(BindingLines));
    WriteFileBytes(without, UnitText({"unit Sample;", "interface", "procedure Foo;", "implementation"}));
    Workspace workspace;
    workspace.Procs.SetRowCount(2);
    workspace.Procs.SetCell(NameColumn, 1, "Foo");
    const auto ignore = [](const std::string&) {};
    ReadUnit(workspace, withSections, ignore);
    EXPECT_EQ(Names(workspace.Bindings.constants), (std::vector<std::string>{"ANSWER", "NAME"}));
    ReadUnit(workspace, without, ignore);
    EXPECT_EQ(Names(workspace.Bindings.constants), (std::vector<std::string>{"ANSWER", "NAME"}));
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 1), ";");
}

// The front ends' notice says what was read as well as what was not; a Read
// that placed nothing or left nothing out says only that.
TEST(ReadUnitTest, ReadNoticeCountsThePlacedRowsBeforeTheUnfoundHeadings)
{
    UnitReadReport report;
    report.interfaceFound = true;
    report.placed = 55;
    EXPECT_EQ(ReadNotice(report), "");
    report.unfound = {"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(ReadNotice(report), "55 rows got their kind and parameter text from the unit; 7 headings name no "
                                  "exported name of the DLL, and were not read: a, b, c, d, e and 2 more");
    report.placed = 1;
    report.unfound = {"a"};
    EXPECT_EQ(ReadNotice(report), "1 row got its kind and parameter text from the unit; 1 heading names no exported "
                                  "name of the DLL, and was not read: a");
    report.placed = 0;
    EXPECT_EQ(ReadNotice(report), UnfoundHeadingsNotice(report));
}

TEST(ReadUnitTest, UnfoundHeadingsNoticeCountsAndNamesTheFirstFive)
{
    EXPECT_EQ(UnfoundHeadingsNotice({}), "");
    const auto unfound = [](std::vector<std::string> names) {
        UnitReadReport report;
        report.unfound = std::move(names);
        return report;
    };
    EXPECT_EQ(UnfoundHeadingsNotice(unfound({"a"})), "1 heading names no exported name of the DLL, and was not read: a");
    EXPECT_EQ(UnfoundHeadingsNotice(unfound({"a", "b", "c", "d", "e", "f"})),
              "6 headings name no exported name of the DLL, and were not read: a, b, c, d, e and 1 more");
    // A control character in a name would break the message into lines
    // that are no message.
    EXPECT_EQ(UnfoundHeadingsNotice(unfound({"a\nb", "\t", "c\x7f"})),
              "3 headings name no exported name of the DLL, and were not read: a#10b, #9, c#127");
}

// A reading that reached the interface and placed nothing says so: an
// empty table after a Read is otherwise silent.
TEST(ReadUnitTest, AReadingThatPlacesNoHeadingSaysSo)
{
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Gone;", "implementation"})), "");
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report),
              "No heading was read: 1 heading names no exported name of the DLL, and was not read: Gone");
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "const X = 1;", "implementation"})), "");
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report), "The unit's interface declares no routine: nothing was read");
    // "UNIT not found" was news enough.
    EXPECT_EQ(reading.Read(""), "");
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report), "");
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Foo;", "Procedure Gone;"})), "");
    EXPECT_EQ(UnfoundHeadingsNotice(reading.report),
              "1 heading names no exported name of the DLL, and was not read: Gone");
}

TEST(ReadUnitTest, MissingFileFailsAndChangesNothing)
{
    Reading reading;
    const std::string missing = reading.dir.File("missing.pas");
    EXPECT_EQ(reading.ReadPath(missing).rfind("Couldn't open file " + missing + ": ", 0), 0u);
    EXPECT_TRUE(reading.notices.empty());
    EXPECT_EQ(reading.Rows(), WithHeader(InitialRows));
}

TEST(ReadUnitTest, ReadsAHeadingOfSeveralMegabytesOnOneLine)
{
    std::string list = "(";
    for (int i = 0; i < 500'000; ++i)
        list += "A" + std::to_string(i) + ", ";
    list += "B: Integer);";
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Foo" + list, "Implementation"})), "");
    EXPECT_EQ(reading.table.Cell(ParmsColumn, 1), list);
}

std::size_t OpenDescriptorCount()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

TEST(ReadUnitTest, FileOpenWhileNoticeShownClosedAfterwards)
{
    Reading reading;
    std::size_t openDuringNotice = 0;
    reading.whileNoticeShown = [&] { openDuringNotice = OpenDescriptorCount(); };
    const std::size_t openBefore = OpenDescriptorCount();
    EXPECT_EQ(reading.Read(""), "");
    EXPECT_EQ(openDuringNotice, openBefore + 1);
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

TEST(ReadUnitTest, FileClosedAfterAFailure)
{
    Reading reading;
    const std::size_t openBefore = OpenDescriptorCount();
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Foo("})), "Invalid source file");
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

}  // namespace
}  // namespace vintrel
