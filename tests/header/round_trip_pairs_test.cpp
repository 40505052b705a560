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

TEST(RoundTripPairs, ZlibUnitsFromZlibHReadBackIntoTheSameUnits)
{
    for (const std::string dll : {ZLIB_DLL_X86_64, ZLIB_DLL_I686}) {
        SCOPED_TRACE(dll);
        const Workspace filled = FilledFromHeader({dll}, ZLIB_HEADER);
        for (const UnitOptions& options : AllOptionSets)
            ExpectRoundTrip({dll}, filled, options);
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
