/*
 * Checks how a library's Win32 DLL and Win64 DLL are paired in one table. LoadDLL opens the first
 * one and sets the row order. LoadOtherMachineDLL then matches the second one's exports to those
 * rows by C name, which CNameOfWin32Export finds by taking off Win32 decorations, and
 * ReportMachinePair sums up the differences. The order of calls matters: with no DLL open, loading
 * the other machine's DLL throws an Exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/exception.h"
#include "scanner/pe_layout.h"
#include "support/pe_builder.h"
#include "support/run_process.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

namespace vintrel {
namespace {

const std::string Fixtures = TABLE_FIXTURES;
// Both files are called Pair.dll and differ only in their directory, which is why the messages and
// captions below show the same name for either.
const std::string Pair32 = Fixtures + "/win32/Pair.dll";
const std::string Pair64 = Fixtures + "/win64/Pair.dll";

TEST(CNameOfWin32Export, ReadsDecorationsWhereTheWin64DLLLacksTheName)
{
    const std::unordered_set<std::string> win64 = {"f", "_g", "_exit"};
    // The set holds std::string keys, so the view is turned into a string for the lookup.
    const auto exports = [&](std::string_view name) { return win64.contains(std::string(name)); };
    struct Case {
        const char* win32;
        const char* cName;
    };
    // A leading underscore alone is ambiguous, so it goes only if the Win64 DLL has the rest: "_f"
    // becomes "f", while "_h" stays. "_g@4" first loses "@4", and since "_g" is then found in the
    // set, its underscore stays. A number after the "@" is needed for a decoration, so "h@" and
    // "@" are left alone.
    for (const Case c : {Case{"f", "f"}, Case{"_f", "f"}, Case{"f@8", "f"}, Case{"_f@8", "f"}, Case{"@f@8", "f"},
                         // A name the win64 DLL exports as it is stays whole.
                         Case{"_exit", "_exit"},
                         // "_g" is a C name of its own there, so "_g@4" keeps its underscore.
                         Case{"_g@4", "_g"},
                         // Without a win64 twin only the "@N" forms are decorations.
                         Case{"_h", "_h"}, Case{"_h@12", "h"}, Case{"h@", "h@"}, Case{"@", "@"}})
        EXPECT_EQ(CNameOfWin32Export(c.win32, exports), c.cName) << c.win32;
}

struct ExpectedRow {
    // An empty name means that this machine's DLL lacks the routine. The index that goes with it
    // is then not compared, so the 0 given for PairWide on Win32 has no meaning.
    std::string cName, win32, win64;
    int index32, index64;
};

void ExpectRows(const Workspace& workspace, const std::vector<ExpectedRow>& expected)
{
    // These two checks protect the indexing of expected below. When one fails it ends only this
    // helper, and the calling test goes on.
    ASSERT_EQ(workspace.ProcCount, static_cast<int>(expected.size()));
    ASSERT_EQ(workspace.Procs.RowCount(), workspace.ProcCount + 1);
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        const ExpectedRow& e = expected[row - 1];
        // Machines numbers its rows as the table does, from 1, so the same row number reaches a
        // routine in both.
        const auto& exports = workspace.Machines.Row(row);
        EXPECT_EQ(workspace.Procs.Cell(NameColumn, row), e.cName);
        EXPECT_EQ(exports[Win32].name, e.win32) << e.cName;
        EXPECT_EQ(exports[Win64].name, e.win64) << e.cName;
        if (!e.win32.empty()) {
            EXPECT_EQ(exports[Win32].index, e.index32) << e.cName;
        }
        if (!e.win64.empty()) {
            EXPECT_EQ(exports[Win64].index, e.index64) << e.cName;
        }
    }
}

// objdump -p of the mingw-w64 DLLs lists these names at these indexes: win32
// sorts "@PairFast@4" first, and PairWide is built for win64 only.
TEST(LoadOtherMachineDLL, MatchesRoutinesByCNameInTheOrderOfTheDLLOpenedFirst)
{
    Workspace workspace;
    LoadDLL(workspace, Pair64);
    LoadOtherMachineDLL(workspace, Pair32);
    ExpectRows(workspace, {{"PairAdd", "PairAdd@8", "PairAdd", 1, 0},
                           {"PairFast", "@PairFast@4", "PairFast", 0, 1},
                           {"PairNeg", "PairNeg", "PairNeg", 2, 2},
                           {"PairVoid", "PairVoid@0", "PairVoid", 3, 3},
                           {"PairWide", "", "PairWide", 0, 4}});
    EXPECT_EQ(workspace.Machines.first, Win64);
    EXPECT_EQ(workspace.Machines.fileNames[Win32], "Pair.dll");
    EXPECT_EQ(workspace.CurrentDLL, "Pair.dll");

    Workspace reversed;
    LoadDLL(reversed, Pair32);
    LoadOtherMachineDLL(reversed, Pair64);
    // The Win32 DLL now sets the order, so PairFast comes first, as "@PairFast@4" does there.
    // PairWide has no Win32 export to take a place from and goes after the others.
    ExpectRows(reversed, {{"PairFast", "@PairFast@4", "PairFast", 0, 1},
                          {"PairAdd", "PairAdd@8", "PairAdd", 1, 0},
                          {"PairNeg", "PairNeg", "PairNeg", 2, 2},
                          {"PairVoid", "PairVoid@0", "PairVoid", 3, 3},
                          {"PairWide", "", "PairWide", 0, 4}});
    // The Index column shows the ordinal of the DLL opened first where it has one.
    EXPECT_EQ(reversed.Procs.Cell(IndexColumn, 2), "1");
    // PairWide is missing from the DLL opened first, so the column falls back to its Win64 index,
    // 4. PairAdd above shows the Win32 index 1 and not the Win64 index 0.
    EXPECT_EQ(reversed.Procs.Cell(IndexColumn, 5), "4");
}

TEST(LoadOtherMachineDLL, KeepsKindsAndTextsAndAnotherOpenDropsTheOtherMachine)
{
    Workspace workspace;
    LoadDLL(workspace, Pair32);
    // At this point row 2 is still named "PairAdd@8". The pairing renames it to PairAdd, and its
    // kind and text have to survive that change.
    workspace.Procs.SetCell(KindColumn, 2, "Function");
    workspace.Procs.SetCell(ParmsColumn, 2, "(A, B: Integer): Integer; stdcall;");
    LoadOtherMachineDLL(workspace, Pair64);
    // Row 5 exists only once the Win64 DLL has added PairWide. Its cells must last through a
    // second load of that DLL, although the Win32 DLL has no such export.
    workspace.Procs.SetCell(KindColumn, 5, "Function");
    workspace.Procs.SetCell(ParmsColumn, 5, ": Int64;");

    // Opening the other machine's DLL again keeps every row's cells.
    LoadOtherMachineDLL(workspace, Pair64);
    EXPECT_EQ(workspace.Procs.Cell(KindColumn, 2), "Function");
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 2), "(A, B: Integer): Integer; stdcall;");
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 5), ": Int64;");
    EXPECT_EQ(workspace.Procs.Cell(NameColumn, 2), "PairAdd");

    // A plain LoadDLL ends the pairing: PairWide's row goes, leaving four, and the names are shown
    // with their Win32 decorations again.
    LoadDLL(workspace, Pair32);
    EXPECT_FALSE(workspace.Machines.Open());
    EXPECT_EQ(workspace.ProcCount, 4);
    EXPECT_EQ(workspace.Procs.Cell(NameColumn, 2), "PairAdd@8");
}

TEST(ReportMachinePair, CountsWhatDiffersAndNamesWhatOneDLLLacks)
{
    Workspace workspace;
    LoadDLL(workspace, Pair32);
    LoadOtherMachineDLL(workspace, Pair64);
    const MachinePairReport report = ReportMachinePair(workspace);
    // The count covers routines found in either DLL, so PairWide is included. It adds nothing to
    // the two counts of differences, which need an export on both sides.
    EXPECT_EQ(report.routines, 5);
    EXPECT_EQ(report.differentNames, 3);     // PairAdd@8, @PairFast@4, PairVoid@0
    EXPECT_EQ(report.differentOrdinals, 2);  // PairAdd and PairFast swap places
    EXPECT_TRUE(report.onlyOn[Win32].empty());
    EXPECT_EQ(report.onlyOn[Win64], std::vector<std::string>{"PairWide"});
}

// Writes `image` with its Machine or Characteristics field changed.
std::string Altered(const test::TempDir& dir, const std::string& name, std::size_t field, std::uint16_t value)
{
    test::PeImage image = test::PeBuilder(test::PeFormat::Pe32Plus).Build();
    // The field is an offset from the start of the PE header, so the header's own position in the
    // image has to be added.
    image.Put16(image.peHeader + field, value);
    image.WriteTo(dir.File(name));
    return dir.File(name);
}

TEST(LoadOtherMachineDLL, RefusesAnyFileButTheOtherMachinesDLLNamingItAndChangingNothing)
{
    test::TempDir dir;
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the file is opened.
    std::ofstream(dir.File("notes.txt")) << "not a DLL";
    struct Case {
        std::string path;
        std::string message;
    };
    // Each file fails at a different check: the same machine again, no PE file at all, an image
    // that is not a DLL, and a DLL for a third machine.
    const std::vector<Case> cases = {
        {Pair32, "Pair.dll is a DLL for Win32 like Pair.dll; the other machine's DLL is one for Win64"},
        {dir.File("notes.txt"), "notes.txt is not a DLL: Not a MZ file"},
        {Altered(dir, "program.exe", pe::kCharacteristics, 0x0102), "program.exe is not a DLL"},
        {Altered(dir, "arm.dll", pe::kMachine, pe::kMachineArm64),
         "arm.dll is a DLL for ARM64; a unit for both machines pairs an x86 DLL with an x64 DLL"},
    };
    for (const Case& c : cases) {
        Workspace workspace;
        LoadDLL(workspace, Pair32);
        try {
            LoadOtherMachineDLL(workspace, c.path);
            ADD_FAILURE() << c.path << " was taken";
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_FALSE(workspace.Machines.Open());
        // The decorated name shows that the rows were not renamed before the file was refused.
        EXPECT_EQ(workspace.Procs.Cell(NameColumn, 2), "PairAdd@8");
    }

    // An empty workspace has no first DLL to pair with, so even a good Win64 DLL is refused.
    Workspace empty;
    EXPECT_THROW(LoadOtherMachineDLL(empty, Pair64), Exception);
}

}  // namespace
}  // namespace vintrel
