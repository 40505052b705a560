/*
 * Fills a table of routine rows, has GenerateUnit turn it into a Pascal unit, writes that to a
 * temporary file and lets ReadUnit take it back, then compares what came back with what went in.
 * Names stay in the table as the key for finding rows, while kinds and parameter texts are emptied
 * or start out empty where the tests compare cells, so that a match can only come from the file.
 * Row 0 of the table holds the column headings, so routines start at row 1. The order is always
 * build, write, empty, read, since the build needs the very cells that are emptied. Routines from
 * header macros have no rows and are compared through the report that ReadUnit returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/declaration_text.h"
#include "generator/unit_generator.h"
#include "reader/read_unit.h"
#include "support/run_process.h"
#include "support/unit_option_sets.h"

namespace vintrel {
namespace {

using test::AllOptionSets;
using test::OptionsName;
using test::TempDir;
using test::WriteFileBytes;

// One table row as it is entered, with the text expected after the trip. The first three fields go
// into their cells unchanged, so kind may also hold values that are no routine kind.
struct RoundTripRow {
    const char* kind;
    const char* name;
    const char* parms;
    // The parameter text that reading the generated heading gives, or nullptr
    // for a row that gives no heading and so comes back empty.
    const char* readBack;
};

// The expected texts show what the trip normalizes: blanks around the colon before the result type
// go, so "(A, B: Integer) : Integer;" gives "(A, B: Integer):Integer;", a missing last ";" is
// added, and an empty text becomes ";". Blanks inside the brackets stay, as in PadSpaces. The kind
// must match exactly: "function" in lower case gives no heading, just like "", "(Ignore)" and
// "Comment". The names differ from each other and are plain identifiers, so that renaming plays no
// part here.
const RoundTripRow Rows[] = {
    {"Comment", "Section", "window routines", nullptr},
    {"Function", "CreateWidget", "(Parent: THandle; Style: LongWord): THandle;",
     "(Parent: THandle; Style: LongWord):THandle;"},
    {"Procedure", "DestroyWidget", "(Widget: THandle);", "(Widget: THandle);"},
    {"Procedure", "ResetAll", "", ";"},
    {"Procedure", "FlushAll", ";", ";"},
    {"(Ignore)", "Unused", "(X: Integer);", nullptr},
    {"Function", "GetVersion", ":Integer;", ":Integer;"},
    {"Function", "GetCount", ": LongInt;", ":LongInt;"},
    {"Procedure", "MoveTo", "(X, Y: Integer)", "(X, Y: Integer);"},
    {"Function", "AddNumbers", "(A, B: Integer) : Integer;", "(A, B: Integer):Integer;"},
    {"", "NoKind", "(Y: Byte);", nullptr},
    {"Procedure", "SetName", "(Name: PChar) ;", "(Name: PChar);"},
    {"Function", "ReadBlock", "(var Buffer; Size: Cardinal): Cardinal;", "(var Buffer; Size: Cardinal):Cardinal;"},
    {"Procedure", "PadSpaces", "( A:Integer;  B :Byte )", "( A:Integer;  B :Byte );"},
    {"Function", "Compare", "(const S1, S2: PChar): Boolean;", "(const S1, S2: PChar):Boolean;"},
    {"Comment", "GetStatus", "", nullptr},
    {"Procedure", "draw_line", "(X1, Y1, X2, Y2: Integer);", "(X1, Y1, X2, Y2: Integer);"},
    {"Function", "_Internal2", "(): Integer;", "():Integer;"},
    {"Procedure", "EmptyParens", "()", "();"},
    {"Procedure", "WithDirective", "(A: Integer); stdcall;", "(A: Integer); stdcall;"},
    {"Function", "Printf", "(Format: PAnsiChar): LongInt; cdecl; varargs", "(Format: PAnsiChar):LongInt; cdecl; varargs;"},
    {"Procedure", "Hinted", "; overload; deprecated 'use Other; or none';", "; overload; deprecated 'use Other; or none';"},
    {"Procedure", "Commented", "(A: Integer { count }; (* ) *) B: Byte);", "(A: Integer { count }; (* ) *) B: Byte);"},
    {"function", "LowerKind", ":Integer;", nullptr},
    {"Function", "Sum3", "(A,B,C:Integer):Integer;", "(A,B,C:Integer):Integer;"},
    {"Function", "GetHandleOf", "(Index: Integer): THandle;", "(Index: Integer):THandle;"},
    {"Procedure", "ClearBuffer", "(var Buffer: array of Byte);", "(var Buffer: array of Byte);"},
    {"Function", "Lookup", "(Key: PChar; out Value: Integer): Boolean;", "(Key: PChar; out Value: Integer):Boolean;"},
    {"Procedure", "Shutdown", "", ";"},
    {"Function", "Random_Value", ":Double;", ":Double;"},
    // The long lists below are broken by the line sink after a ";" or ",";
    // the reader takes the line end and the blank it adds out again.
    {"Procedure", "ConfigureAll",
     "(Param01: Integer; Param02: Integer; Param03: Integer; Param04: Integer; Param05: Integer; "
     "Param06: Integer; Param07: Integer; Param08: Integer; Param09: Integer; Param10: Integer; "
     "Param11: Integer; Param12: Integer);",
     "(Param01: Integer; Param02: Integer; Param03: Integer; Param04: Integer; Param05: Integer; "
     "Param06: Integer; Param07: Integer; Param08: Integer; Param09: Integer; Param10: Integer; "
     "Param11: Integer; Param12: Integer);"},
    {"Function", "CombineValues",
     "(Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, India, Juliet, Kilo, Lima, Mike, November, "
     "Oscar, Papa: Integer): LongInt;",
     "(Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, India, Juliet, Kilo, Lima, Mike, November, "
     "Oscar, Papa: Integer):LongInt;"},
    {"Procedure", "NoSpaces",
     "(Item01,Item02,Item03,Item04,Item05,Item06,Item07,Item08,Item09,Item10,Item11,Item12,Item13,Item14,"
     "Item15,Item16,Item17,Item18,Item19,Item20,Item21,Item22,Item23,Item24,Item25:Integer);",
     "(Item01,Item02,Item03,Item04,Item05,Item06,Item07,Item08,Item09,Item10,Item11,Item12,Item13,Item14,"
     "Item15,Item16,Item17,Item18,Item19,Item20,Item21,Item22,Item23,Item24,Item25:Integer);"},
    {"Procedure", "StoreValues",
     "(var Value01: Double; var Value02: Double; var Value03: Double; var Value04: Double; "
     "var Value05: Double; var Value06: Double; var Value07: Double; var Value08: Double; "
     "var Value09: Double; var Value10: Double; var Value11: Double; var Value12: Double; "
     "var Value13: Double; var Value14: Double; var Value15: Double)",
     "(var Value01: Double; var Value02: Double; var Value03: Double; var Value04: Double; "
     "var Value05: Double; var Value06: Double; var Value07: Double; var Value08: Double; "
     "var Value09: Double; var Value10: Double; var Value11: Double; var Value12: Double; "
     "var Value13: Double; var Value14: Double; var Value15: Double);"},
    // 127 characters as a declaration: with stdcall the directive alone
    // moves to a continuation line.
    {"Procedure", "EdgeOfWindow",
     "(Field01: Word; Field02: Word; Field03: Word; Field04: Word; Field05: Word; Field06: Word; Tail01: Word);",
     "(Field01: Word; Field02: Word; Field03: Word; Field04: Word; Field05: Word; Field06: Word; Tail01: Word);"},
};

// Read keeps the directive the stdcall option added to a heading.
std::string WithOption(const std::string& readBack, const UnitOptions& options)
{
    // TakesStdCallOption decides by the text as it is read back. Where it agrees, the directive
    // follows the closing ";", so "(Widget: THandle);" becomes "(Widget: THandle); stdcall;"; any
    // other text is expected unchanged.
    return TakesStdCallOption(readBack, options.UseStdCall) ? readBack + " stdcall;" : readBack;
}

// Gives each caller its own workspace with all of Rows in it, because the tests go on to empty and
// refill the table.
Workspace FilledWorkspace()
{
    Workspace workspace;
    workspace.DLLName = "Sample";
    workspace.CurrentDLL = "Sample.dll";
    DeclarationTable& table = workspace.Procs;
    // One row more than Rows has, for the column headings in row 0. The count is set before any
    // cell is filled.
    table.SetRowCount(static_cast<int>(std::size(Rows)) + 1);
    for (int row = 1; const RoundTripRow& r : Rows) {
        table.SetCell(KindColumn, row, r.kind);
        table.SetCell(NameColumn, row, r.name);
        // The index counts from 0 while table rows count from 1, so the first routine row gets
        // "0".
        table.SetCell(IndexColumn, row, std::to_string(row - 1));
        table.SetCell(ParmsColumn, row, r.parms);
        ++row;
    }
    return workspace;
}

// Clears what ReadUnit is to bring back and leaves names and indexes alone, since the names tell
// it which row a heading belongs to. Row 0 is skipped to keep the column headings. A row without a
// heading in the file stays empty afterwards, which is how the tests recognize it.
void EmptyKindsAndParms(DeclarationTable& table)
{
    for (int row = 1; row < table.RowCount(); ++row) {
        table.SetCell(KindColumn, row, "");
        table.SetCell(ParmsColumn, row, "");
    }
}

// Compares every row with its readBack text under each option set. The trace names the option set
// and the routine, since the same checks run many times over.
TEST(RoundTripTest, GeneratedUnitsGiveBackKindsAndParameterTexts)
{
    TempDir dir;
    const std::string path = dir.File("Sample.pas");
    for (const UnitOptions& options : AllOptionSets) {
        SCOPED_TRACE(OptionsName(options));
        // Built anew for each option set: the reading below leaves normalized texts and emptied
        // kinds, which would otherwise be the input of the next round.
        Workspace workspace = FilledWorkspace();
        WriteFileBytes(path, GenerateUnit(workspace, options));
        // Has to stand between the two calls: before GenerateUnit there would be nothing to write,
        // and without it the old cells would pass the checks even if ReadUnit did nothing.
        EmptyKindsAndParms(workspace.Procs);

        std::vector<std::string> notices;
        ReadUnit(workspace.Procs, path, [&](const std::string& notice) { notices.push_back(notice); });

        // Rows that give no heading, such as Unused, are no reason for a notice either.
        EXPECT_TRUE(notices.empty());
        // Reading must leave the heading row as it was.
        EXPECT_EQ(workspace.Procs.Cell(KindColumn, 0), "Proc/Func");
        EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 0), "Parms");
        for (int row = 1; const RoundTripRow& r : Rows) {
            SCOPED_TRACE(r.name);
            // For a row without a heading the kind is expected empty too, not just the text:
            // Section went in as "Comment" and comes back as "".
            EXPECT_EQ(workspace.Procs.Cell(KindColumn, row), r.readBack ? r.kind : "");
            EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, row), r.readBack ? WithOption(r.readBack, options) : "");
            ++row;
        }
    }
}

// What Read takes, built again and read back, is what it took: in every
// form and with every option.
TEST(RoundTripTest, ReadingBackIsStable)
{
    TempDir dir;
    const std::string path = dir.File("Sample.pas");
    for (const UnitOptions& options : AllOptionSets) {
        SCOPED_TRACE(OptionsName(options));
        Workspace workspace = FilledWorkspace();
        WriteFileBytes(path, GenerateUnit(workspace, options));
        EmptyKindsAndParms(workspace.Procs);
        ReadUnit(workspace.Procs, path, [](const std::string& notice) { ADD_FAILURE() << notice; });
        // A copy, because the same workspace is emptied and filled a second time below.
        const Workspace firstReading = workspace;

        // This build starts from texts already read once, so MoveTo now has its last ";" and, with
        // the stdcall option, headings may already carry the directive. A directive added twice
        // would show up as a difference between the two readings.
        const std::string built = GenerateUnit(workspace, options);
        WriteFileBytes(path, built);
        EmptyKindsAndParms(workspace.Procs);
        ReadUnit(workspace.Procs, path, [](const std::string& notice) { ADD_FAILURE() << notice; });

        for (int row = 1; row < workspace.Procs.RowCount(); ++row) {
            SCOPED_TRACE(workspace.Procs.Cell(NameColumn, row));
            EXPECT_EQ(workspace.Procs.Cell(KindColumn, row), firstReading.Procs.Cell(KindColumn, row));
            EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, row), firstReading.Procs.Cell(ParmsColumn, row));
        }
        // Compared with the second file and not with the first, which was built while rows such as
        // Section still had their kind. After the first reading these are empty, so only builds
        // from then on can be equal.
        EXPECT_EQ(GenerateUnit(workspace, options), built);
    }
}

// Rows whose names are no identifiers, or clash in the unit, come back by
// the identifiers the unit declares them with.
TEST(RoundTripTest, RenamedRoutinesComeBackIntoTheirRows)
{
    // Each pair is an export name and its parameter text. The texts are already in the form the
    // reader gives, with no blank before the result type and a ";" at the end, so one string
    // serves as input and as expectation. Foo and foo clash because Pascal ignores case in
    // identifiers.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"div", "(A: Integer):Integer;"}, {"??0X@@QAE@XZ", "(This: Pointer);"}, {"Foo", ":Integer;"},
        {"foo", "(B: Byte);"},            {"_foo", "(C: Char);"},              {"FreeLibrary", "(H: THandle);"},
        {"a.b", ";"},                     {"_f@8", "(X, Y: Integer);"},        {"it's", ":Boolean;"},
        // Words that end or steer the walk, in the "Exported as" lines and
        // as made identifiers ("Implementation_").
        {"Implementation", "(I: Integer);"}, {"uses", "; cdecl;"}, {"Interface", ":Byte; stdcall;"},
        {"a}b", ";"}, {"x,y;z", "(Z: Byte);"},
        // The loader unit's availability check, whose heading is no routine's.
        {"odd_namesHas", "(H: Integer):Integer;"},
    };
    TempDir dir;
    // The DLL's name has a hyphen, which a Pascal identifier can't hold. The file name uses the
    // underscore instead, the same prefix as in the odd_namesHas row.
    const std::string path = dir.File("odd_names.pas");
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external ? "external" : "loader");
        Workspace workspace;
        workspace.DLLName = "odd-names";
        workspace.CurrentDLL = "odd-names.dll";
        // A comment row first, whose text holds words of the walk.
        workspace.Procs.SetRowCount(static_cast<int>(rows.size()) + 2);
        // With the headings in row 0 and this comment in row 1, the routines start at row 2, which
        // both loops below rely on.
        workspace.Procs.SetCell(KindColumn, 1, "Comment");
        workspace.Procs.SetCell(NameColumn, 1, "Note");
        workspace.Procs.SetCell(ParmsColumn, 1, "uses Windows; Implementation");
        for (int row = 2; const auto& [name, parms] : rows) {
            // The kind goes by the row number and not by the text, so _foo in row 6 is a Function
            // without a result type. The reader is expected to give back the kind as written,
            // without measuring it against the text.
            workspace.Procs.SetCell(KindColumn, row, row % 2 == 0 ? "Function" : "Procedure");
            workspace.Procs.SetCell(NameColumn, row, name);
            workspace.Procs.SetCell(ParmsColumn, row++, parms);
        }
        // Both forms of the unit are tried, with the other options left at their defaults.
        WriteFileBytes(path, GenerateUnit(workspace, {.UseExternal = external}));
        EmptyKindsAndParms(workspace.Procs);

        const UnitReadReport report =
            ReadUnit(workspace.Procs, path, [](const std::string& notice) { ADD_FAILURE() << notice; });

        // No heading of the file may be left without a row, however its name was changed in the
        // unit.
        EXPECT_TRUE(report.unfound.empty());
        for (int row = 2; const auto& [name, parms] : rows) {
            SCOPED_TRACE(name);
            EXPECT_EQ(workspace.Procs.Cell(KindColumn, row), row % 2 == 0 ? "Function" : "Procedure");
            EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, row++), parms);
        }
    }
}

// Sets names only, from row 1 on. Kinds and texts stay unset, so the result can be read into at
// once, without EmptyKindsAndParms.
Workspace DecoratedWorkspace(const std::vector<std::string>& names)
{
    Workspace workspace;
    workspace.DLLName = "Sample";
    workspace.CurrentDLL = "Sample.dll";
    workspace.Procs.SetRowCount(static_cast<int>(names.size()) + 1);
    for (int row = 1; const std::string& name : names)
        workspace.Procs.SetCell(NameColumn, row++, name);
    return workspace;
}

// A new version of the DLL adds open@4 before open@8 and open@12, which
// shifts their made identifiers (open, open_1 become open_1, open_2): the
// "Exported as" lines still take every list to its own export.
TEST(RoundTripTest, ExportedAsLinesOutlastANewVersionOfTheDll)
{
    // The two routines get different texts, so that a list landing in the wrong row can't go
    // unnoticed.
    Workspace old = DecoratedWorkspace({"open@8", "open@12"});
    old.Procs.SetCell(KindColumn, 1, "Procedure");
    old.Procs.SetCell(ParmsColumn, 1, "(A: Byte); stdcall;");
    old.Procs.SetCell(KindColumn, 2, "Procedure");
    old.Procs.SetCell(ParmsColumn, 2, "(A, B: Byte); stdcall;");
    TempDir dir;
    const std::string path = dir.File("Sample.pas");
    WriteFileBytes(path, GenerateUnit(old, {}));
    const auto noNotice = [](const std::string& notice) { ADD_FAILURE() << notice; };

    Workspace newer = DecoratedWorkspace({"open@4", "open@8", "open@12"});
    EXPECT_TRUE(ReadUnit(newer.Procs, path, noNotice).unfound.empty());
    // In the file the identifier open belongs to open@8, but in the newer table it would be made
    // for open@4. Matching by identifier would therefore put "(A: Byte); stdcall;" into this row,
    // which has to stay empty.
    EXPECT_EQ(newer.Procs.Cell(ParmsColumn, 1), "");
    EXPECT_EQ(newer.Procs.Cell(KindColumn, 1), "");
    EXPECT_EQ(newer.Procs.Cell(ParmsColumn, 2), "(A: Byte); stdcall;");
    EXPECT_EQ(newer.Procs.Cell(ParmsColumn, 3), "(A, B: Byte); stdcall;");

    // Without open@12 its list goes nowhere, and the user hears of it.
    Workspace fewer = DecoratedWorkspace({"open@4", "open@8"});
    // The report names the export as the DLL spells it, not the identifier open_1 that the unit
    // declares it with.
    EXPECT_EQ(ReadUnit(fewer.Procs, path, noNotice).unfound, std::vector<std::string>{"open@12"});
    EXPECT_EQ(fewer.Procs.Cell(ParmsColumn, 1), "");
    EXPECT_EQ(fewer.Procs.Cell(ParmsColumn, 2), "(A: Byte); stdcall;");
}

// Routines made from a header's macros have no rows: Read takes them back
// whole, a heading and a call line that Build broke after "," included, and
// reports no heading, in every form and with every option.
TEST(RoundTripTest, RoutinesOfTheHeadersMacrosComeBackWhole)
{
    const std::string many = "(session: Pointer; first: LongInt; second: LongInt; third: LongInt; fourth: LongInt; "
                             "fifth: LongInt; sixth: LongInt):LongInt;";
    // OpenAll is long in its heading as well as in its call line, while Reset_ is short and has no
    // parameters. The leading blanks of the body lines are part of what must come back.
    const std::vector<PascalRoutine> routines = {
        {"OpenAll", "Function OpenAll" + many,
         {" begin", "  Result:=CreateWidget(session, first, second, third, fourth, fifth, sixth, 'a version, long enough', "
                    "SizeOf(Pointer), 1234567890);", " end;"}},
        {"Reset_", "Procedure Reset_;", {" begin", "  DestroyWidget(0);", " end;"}}};
    TempDir dir;
    const std::string path = dir.File("Sample.pas");
    for (const UnitOptions& options : AllOptionSets) {
        SCOPED_TRACE(OptionsName(options));
        Workspace workspace = FilledWorkspace();
        workspace.Bindings.routines = routines;
        const std::string built = GenerateUnit(workspace, options);
        // A comma followed by a line end and a blank shows that the writer broke a line of this
        // unit after a comma. Without such a break the reader would have nothing to join, so the
        // test stops here.
        ASSERT_NE(built.find(",\r\n "), std::string::npos) << "the lines are long enough to break";
        WriteFileBytes(path, built);
        // The table isn't emptied this time, because the checks look only at the report.
        const UnitReadReport report =
            ReadUnit(workspace.Procs, path, [](const std::string& notice) { ADD_FAILURE() << notice; });
        EXPECT_TRUE(report.unfound.empty()) << UnfoundHeadingsNotice(report);
        // An ASSERT, since the loop below indexes the report's list by the positions of routines.
        // Going by position also means that the order must be kept.
        ASSERT_EQ(report.sections.routines.size(), routines.size());
        for (std::size_t i = 0; i < routines.size(); ++i) {
            EXPECT_EQ(report.sections.routines[i].name, routines[i].name);
            EXPECT_EQ(report.sections.routines[i].heading, routines[i].heading);
            EXPECT_EQ(report.sections.routines[i].body, routines[i].body);
        }
    }
}

}  // namespace
}  // namespace vintrel
