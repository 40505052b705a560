#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/declaration_text.h"
#include "generator/unit_generator.h"
#include "header/import_header.h"
#include "reader/read_unit.h"
#include "support/run_process.h"
#include "support/unit_option_sets.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

// A unit built from a table, read back into the table of a freshly opened
// DLL and built again, is the same unit: for real DLLs with their headers,
// in both forms and with every option. Read takes the unit's Const and Type
// sections and the routines made from the header's macros back, and an open
// of the same DLL keeps them.

namespace vintrel {
namespace {

using test::AllOptionSets;
using test::OptionsName;

// The DLL, and after it the same library's DLL for the other machine, if any.
using Dlls = std::vector<std::string>;

void Open(Workspace& workspace, const Dlls& dlls)
{
    LoadDLL(workspace, dlls.front());
    if (dlls.size() > 1)
        LoadOtherMachineDLL(workspace, dlls.back());
}

// Saves the unit of `filled` with `options`, opens the DLL afresh, reads the
// unit into it and expects the same rows and the same unit.
void ExpectRoundTrip(const Dlls& dll, const Workspace& filled, const UnitOptions& options)
{
    SCOPED_TRACE(OptionsName(options));
    test::TempDir dir;
    const std::string unitFile = dir.File("unit.pas");
    const std::string saved = GenerateUnit(filled, options);
    test::WriteFileBytes(unitFile, saved);

    Workspace reopened;
    Open(reopened, dll);
    const UnitReadReport report =
        ReadUnit(reopened, unitFile, [](const std::string& notice) { ADD_FAILURE() << notice; });

    EXPECT_TRUE(report.unfound.empty()) << UnfoundHeadingsNotice(report);
    ASSERT_EQ(reopened.Procs.RowCount(), filled.Procs.RowCount());
    int differences = 0;
    for (int row = 1; row < filled.Procs.RowCount() && differences < 5; ++row) {
        for (const int col : {KindColumn, ParmsColumn}) {
            if (reopened.Procs.Cell(col, row) != filled.Procs.Cell(col, row)) {
                ++differences;
                ADD_FAILURE() << filled.Procs.Cell(NameColumn, row) << ": " << reopened.Procs.Cell(col, row)
                              << " instead of " << filled.Procs.Cell(col, row);
            }
        }
    }
    EXPECT_TRUE(GenerateUnit(reopened, options) == saved) << "the unit built again differs";
    // An open empties the kinds: the rows are put back to see the sections.
    Workspace openedAgain = reopened;
    Open(openedAgain, dll);
    openedAgain.Procs = reopened.Procs;
    EXPECT_TRUE(GenerateUnit(openedAgain, options) == saved) << "the unit built after a new open differs";
}

Workspace FilledFromHeader(const Dlls& dll, const std::string& header)
{
    Workspace workspace;
    Open(workspace, dll);
    const HeaderReport report = ImportHeader(workspace, header, {});
    EXPECT_GT(report.filled, 0);
    return workspace;
}

// Headings that differ between the machines stand in branches: Read puts
// win64's text back in the row and win32's beside it, whichever DLL opens
// first, so the unit built again is the same.
TEST(RoundTripPairs, HeadingsForEachMachineReadBackIntoTheSameUnits)
{
    for (const Dlls& dlls : {Dlls{PAIR4_DLL_X86_64, PAIR4_DLL_I686}, Dlls{PAIR4_DLL_I686, PAIR4_DLL_X86_64}}) {
        SCOPED_TRACE(dlls.front());
        const Workspace filled = FilledFromHeader(dlls, PAIR4_HEADER);
        ASSERT_EQ(filled.Bindings.win32Routines.size(), 2u);
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip(dlls, filled, options);
    }
}

TEST(RoundTripPairs, ZlibUnitsFromZlibHReadBackIntoTheSameUnits)
{
    for (const std::string dll : {ZLIB_DLL_X86_64, ZLIB_DLL_I686}) {
        SCOPED_TRACE(dll);
        const Workspace filled = FilledFromHeader({dll}, ZLIB_HEADER);
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip({dll}, filled, options);
    }
}

// The parts of a unit that are its own, not the rows' headings.
enum class Part { Other, Section, MacroRoutines };

Part PartAfter(Part part, const std::string& line)
{
    if (line == "Const" || line == "Type")
        return Part::Section;
    if (line == MacroRoutinesComment)
        return Part::MacroRoutines;
    const bool sectionEnds = line.starts_with("{ Exported as") || line.starts_with("Procedure ") ||
                             line.starts_with("Function ") || line.starts_with("Uses");
    const bool macroRoutinesEnd = line.starts_with("end.") || line.starts_with("Initialization") ||
                                  line.starts_with("Finalization");
    if ((part == Part::Section && sectionEnds) || (part == Part::MacroRoutines && macroRoutinesEnd) ||
        line.starts_with("Var") || line.starts_with("Implementation"))
        return Part::Other;
    return part;
}

// The edits people make to a unit, in its own parts (the Const and Type
// sections and the routines made from macros): keywords in another case,
// every line indented two blanks more, an empty line after each, a comment
// above MAX_WBITS where `comment` is set; then LF line ends for the whole file.
std::string EditedByHand(const std::string& unit, bool comment)
{
    static const std::pair<std::string_view, std::string_view> keywordCases[] = {
        {"Const", "const"},          {"Type", "type"},     {"Function ", "function "},
        {"Procedure ", "PROCEDURE "}, {" begin", " Begin"}, {" end;", " END;"}};
    std::string edited;
    Part part = Part::Other;
    for (std::size_t start = 0; start < unit.size();) {
        const std::size_t end = unit.find("\r\n", start);
        std::string line = unit.substr(start, end - start);
        start = end == std::string::npos ? unit.size() : end + 2;
        part = PartAfter(part, line);
        if (part == Part::Other || line.empty()) {
            edited += line + "\n";
            continue;
        }
        for (const auto& [keyword, edit] : keywordCases) {
            if (line.starts_with(keyword))
                line = std::string(edit) + line.substr(keyword.size());
        }
        if (comment && line == " MAX_WBITS = 15;")
            edited += "{ kept by Read }\n";
        edited += "  " + line + "\n\n";
    }
    return edited;
}

// zlib's unit, for each machine and for both, edited as people edit units,
// reads back into the unit Vintrel wrote; a comment a user added stays, above
// the declaration it stood above. Nothing is reported as not read.
TEST(RoundTripPairs, ZlibUnitsEditedByHandReadBackIntoTheSameUnits)
{
    for (const Dlls& dlls : {Dlls{ZLIB_DLL_X86_64}, Dlls{ZLIB_DLL_I686, ZLIB_DLL_X86_64}}) {
        SCOPED_TRACE(dlls.front() + (dlls.size() > 1 ? " and the other" : ""));
        const Workspace filled = FilledFromHeader(dlls, ZLIB_HEADER);
        for (const UnitOptions& options : AllOptionSets) {
            SCOPED_TRACE(OptionsName(options));
            const std::string saved = GenerateUnit(filled, options);
            ASSERT_NE(saved.find("\r\n MAX_WBITS = 15;\r\n"), std::string::npos);
            std::string withComment = saved;
            withComment.insert(withComment.find(" MAX_WBITS = 15;"), " { kept by Read }\r\n");
            for (const bool comment : {false, true}) {
                test::TempDir dir;
                const std::string unitFile = dir.File("unit.pas");
                test::WriteFileBytes(unitFile, EditedByHand(saved, comment));
                Workspace reopened;
                Open(reopened, dlls);
                const UnitReadReport report =
                    ReadUnit(reopened, unitFile, [](const std::string& notice) { ADD_FAILURE() << notice; });
                EXPECT_EQ(UnfoundHeadingsNotice(report), "");
                EXPECT_TRUE(GenerateUnit(reopened, options) == (comment ? withComment : saved))
                    << "the unit built again differs" << (comment ? " (with the comment)" : "");
            }
        }
    }
}

// The library's own BOOL declared under its name, its enumerations and their
// constants come back with the sections, for each machine and for both.
TEST(RoundTripPairs, TypesUnitsWithTheLibrarysOwnBoolReadBackIntoTheSameUnits)
{
    for (const Dlls& dlls : {Dlls{TYPES_DLL_X86_64}, Dlls{TYPES_DLL_I686}, Dlls{TYPES_DLL_I686, TYPES_DLL_X86_64}}) {
        SCOPED_TRACE(dlls.front() + (dlls.size() > 1 ? " and the other" : ""));
        const Workspace filled = FilledFromHeader(dlls, TYPES_HEADER);
        ASSERT_EQ(filled.Procs.Cell(ParmsColumn, filled.Procs.FindRow("ty_flag")), "(v: LongInt):BOOL; cdecl;");
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip(dlls, filled, options);
    }
}

TEST(RoundTripPairs, Kernel32UnitsFromWindowsHReadBackIntoTheSameUnits)
{
    const std::string dll = std::string(WINE_DLL_DIR) + "/kernel32.dll";
    const Workspace filled = FilledFromHeader({dll}, WINDOWS_API_HEADER);
    for (const UnitOptions& options : AllOptionSets)
        ExpectRoundTrip({dll}, filled, options);
}

// The pair of tests/windows for both machines, and from each DLL alone:
// pair_int declared for each machine (or for one with its note, which brings
// the guard back), the record in branches, decorated names.
TEST(RoundTripPairs, PairUnitsForBothMachinesReadBackIntoTheSameUnits)
{
    for (const Dlls& dlls : {Dlls{PAIR_DLL_I686, PAIR_DLL_X86_64}, Dlls{PAIR_DLL_X86_64}, Dlls{PAIR_DLL_I686}}) {
        SCOPED_TRACE(dlls.front());
        const Workspace filled = FilledFromHeader(dlls, PAIR_HEADER);
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip(dlls, filled, options);
    }
}

// pair2's units: constants of each machine's value, macro routines made for
// each machine or one, a type of win32 alone, in either order of opening;
// and a unit of one machine whose routine's text is its machine's alone.
TEST(RoundTripPairs, Pair2UnitsWithWhatDiffersBetweenTheMachinesReadBackIntoTheSameUnits)
{
    struct Case {
        Dlls dlls;
        const char* header;
    };
    const Case cases[] = {{{PAIR2_DLL_I686, PAIR2_DLL_X86_64}, PAIR2_HEADER},
                          {{PAIR2_DLL_X86_64, PAIR2_DLL_I686}, PAIR2_HEADER},
                          {{PAIR2_DLL_X86_64}, PAIR3_HEADER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dlls.front() + (c.dlls.size() > 1 ? " and the other" : ""));
        const Workspace filled = FilledFromHeader(c.dlls, c.header);
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip(c.dlls, filled, options);
    }
}

// A unit for win64 alone holds pair_item laid out for win64 and pair_int as
// win64's Int64. Read into the table of both machines, its sections replace
// the table's; built again, it must still refuse a win32 compile.
TEST(RoundTripPairs, OneMachineUnitReadIntoATableOfBothMachinesKeepsItsGuard)
{
    const std::string win64Guard =
        "{$IFDEF CPU386}{$MESSAGE ERROR 'This unit is for win64 only: make one unit for both machines with the "
        "win32 DLL opened beside the win64 one (vintrel-cli --other)'}{$ENDIF}";
    for (const UnitOptions& options : AllOptionSets) {
        SCOPED_TRACE(OptionsName(options));
        const Workspace win64 = FilledFromHeader({PAIR_DLL_X86_64}, PAIR_HEADER);
        const std::string saved = GenerateUnit(win64, options);
        ASSERT_NE(saved.find(win64Guard), std::string::npos);
        test::TempDir dir;
        test::WriteFileBytes(dir.File("pair.pas"), saved);

        Workspace both;
        Open(both, {PAIR_DLL_X86_64, PAIR_DLL_I686});
        ReadUnit(both, dir.File("pair.pas"), [](const std::string& notice) { ADD_FAILURE() << notice; });
        EXPECT_NE(GenerateUnit(both, options).find(win64Guard), std::string::npos);
    }
}

// Names that are no identifiers, clash, or differ only in case, every one a
// routine: with texts naming their conventions, as the header fill writes
// them, every unit comes back byte for byte; typed without one, every unit
// without the stdcall option does (with it, Read keeps the option's stdcall
// in the text, and the table read back is stable).
TEST(RoundTripPairs, OddNamesUnitsReadBackIntoTheSameUnits)
{
    for (const bool namedConvention : {true, false}) {
        SCOPED_TRACE(namedConvention ? "conventions in the texts" : "no conventions");
        Workspace filled;
        LoadDLL(filled, ODD_NAMES_DLL);
        ASSERT_GT(filled.ProcCount, 10);
        for (int row = 1; row <= filled.ProcCount; ++row) {
            const bool function = row % 2 == 0;
            const std::string convention = namedConvention ? (row % 3 == 0 ? " stdcall;" : " cdecl;") : "";
            filled.Procs.SetCell(KindColumn, row, function ? "Function" : "Procedure");
            filled.Procs.SetCell(ParmsColumn, row,
                                 (function ? "(A: LongInt; var B: Pointer):LongInt;" : "(const S: PAnsiChar);") +
                                     convention);
        }
        for (const UnitOptions& options : AllOptionSets) {
            if (namedConvention || !options.UseStdCall)
                ExpectRoundTrip({ODD_NAMES_DLL}, filled, options);
        }
    }
}

}  // namespace
}  // namespace vintrel
