/*
 * Checks LoadDLL, which fills a workspace from a DLL's exports, given either a path or the file's
 * bytes. A successful load lists one row per export, carries kinds and parameter texts over to
 * rows with exactly the same name, and then takes the window through its steps. A failed load
 * throws an Exception and leaves both workspace and window untouched. The DLLs come from the
 * fixture directory or are built in memory where a test needs a particular list of names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/exception.h"
#include "support/pe_builder.h"
#include "support/run_process.h"
#include "table/load_dll.h"

namespace vintrel {
namespace {

const std::string Fixtures = TABLE_FIXTURES;

// Records the window's steps in the order LoadDLL calls them.
class RecordingWindow : public LoadDLLWindowSteps {
public:
    void HideSourcePanel() override { steps.push_back("hide source"); }
    void EnableControls() override { steps.push_back("enable"); }
    void ShowCurrentDLL(const std::string& caption) override { steps.push_back("caption " + caption); }
    void ShowMainPanel() override { steps.push_back("show main"); }

    // The caption text is stored with its step, so one comparison of this list checks the calls,
    // their order and the caption.
    std::vector<std::string> steps;
};

TEST(FileNamePart, TakesTheTextAfterTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* part;
    };
    // Slash, backslash and colon all count as separators, and whichever comes last decides:
    // "a/b\c:d" gives "d". A drive letter with no slash after it, as in "C:Tools.dll", is cut off
    // too.
    for (const Case c : {Case{"C:\\Dlls\\Tools.dll", "Tools.dll"}, Case{"C:Tools.dll", "Tools.dll"},
                         Case{"/usr/lib/my.library", "my.library"}, Case{"Tools.dll", "Tools.dll"},
                         Case{"a/b\\c:d", "d"}})
        EXPECT_EQ(FileNamePart(c.path), c.part) << c.path;
}

TEST(LoadDLL, DLLNameLosesTheLastFourCharacters)
{
    struct Case {
        const char* fileName;
        const char* dllName;
    };
    test::TempDir dir;
    // Four characters go whatever they are, with no search for a dot: "my.library" has ten
    // characters and keeps the first six, "my.lib". A name of four characters or fewer leaves an
    // empty text.
    for (const Case c : {Case{"Tools.dll", "Tools"}, Case{"my.library", "my.lib"}, Case{"abcd", ""}, Case{"ab", ""}}) {
        // The same DLL is copied under each name, so the results can differ only through the file
        // name.
        std::filesystem::copy_file(Fixtures + "/Tools.dll", dir.File(c.fileName));
        Workspace workspace;
        LoadDLL(workspace, dir.File(c.fileName));
        EXPECT_EQ(workspace.DLLName, c.dllName);
        EXPECT_EQ(workspace.CurrentDLL, c.fileName);
    }
}

TEST(LoadDLL, ListsNamesAndIndexesAndKeepsParameterTexts)
{
    Workspace workspace;
    DeclarationTable& table = workspace.Procs;
    // This kind stands in a row without a name. It must not stay behind in row 2, where Beta is
    // listed after the load.
    table.SetCell(KindColumn, 2, "Function");
    table.SetCell(NameColumn, 4, "Beta");
    table.SetCell(ParmsColumn, 4, "(A: Integer);");
    // This name differs from the export only in case, so its text must be dropped, though it
    // stands in an earlier row than the exact "Beta".
    table.SetCell(NameColumn, 1, "beta");
    table.SetCell(ParmsColumn, 1, "(Case: Integer);");
    RecordingWindow window;

    LoadDLL(workspace, Fixtures + "/Tools.dll", window);

    EXPECT_EQ(window.steps, (std::vector<std::string>{"hide source", "enable", "caption Tools.dll", "show main"}));
    EXPECT_EQ(workspace.DLLName, "Tools");
    EXPECT_EQ(workspace.ProcCount, 3);
    EXPECT_EQ(table.RowCount(), 4);
    const std::vector<std::string> names = {"Alpha", "Beta", "Gamma"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(table.Cell(KindColumn, row), "");
        EXPECT_EQ(table.Cell(NameColumn, row), names[row - 1]);
        EXPECT_EQ(table.Cell(IndexColumn, row), std::to_string(row - 1));
    }
    // Only the exact name carries a text over, into whatever row it now has.
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "");
    // The text was entered in row 4 and follows its name to row 2.
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "(A: Integer);");
    EXPECT_EQ(table.Cell(ParmsColumn, 3), "");
    EXPECT_EQ(table.CurrentCol(), ParmsColumn);
    EXPECT_EQ(table.CurrentRow(), 1);
}

// The same DLL opened again keeps every kind and text, so a rebuilt DLL builds
// the unit it built before; another DLL shows none of them.
TEST(LoadDLL, KindsAndParameterTextsFollowTheirExportNamesAcrossOpens)
{
    Workspace workspace;
    DeclarationTable& table = workspace.Procs;
    LoadDLL(workspace, Fixtures + "/Ten.dll");
    ASSERT_EQ(workspace.ProcCount, 10);
    for (int row = 1; row <= 10; ++row) {
        table.SetCell(KindColumn, row, "Procedure");
        // Each row gets a text of its own, so a text that lands one row off is noticed.
        table.SetCell(ParmsColumn, row, "(P" + std::to_string(row) + ": Integer);");
    }

    LoadDLL(workspace, Fixtures + "/Ten.dll");
    EXPECT_EQ(table.RowCount(), 11);
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(table.Cell(KindColumn, row), "Procedure");
        EXPECT_EQ(table.Cell(ParmsColumn, row), "(P" + std::to_string(row) + ": Integer);");
    }

    LoadDLL(workspace, Fixtures + "/Tools.dll");
    EXPECT_EQ(table.RowCount(), 4);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(table.Cell(KindColumn, row), "") << row;
        EXPECT_EQ(table.Cell(ParmsColumn, row), "") << row;
    }
    // Name10 stood in row 10, and a table of four rows ends at row 3, so the old name must not be
    // found any more.
    EXPECT_EQ(table.FindRow("Name10"), -1);

    // Texts carry over only from the table as it stands before a load. Tools.dll came in between
    // and took none of them, so this open starts with empty texts, even though a table that merely
    // shrinks and grows again would show its old ones.
    LoadDLL(workspace, Fixtures + "/Ten.dll");
    EXPECT_EQ(table.Cell(ParmsColumn, 3), "");
    EXPECT_EQ(table.FindRow("name10"), 10);
}

// The Const and Type sections go with the texts that name their types: an
// open that carries texts over (the same DLL, or a newer version) keeps
// them, one that carries none drops them.
TEST(LoadDLL, SectionsStayWhileParameterTextsCarryOver)
{
    Workspace workspace;
    LoadDLL(workspace, Fixtures + "/Ten.dll");
    // A single text that carries over is enough to keep the sections when the same DLL is opened
    // again.
    workspace.Procs.SetCell(ParmsColumn, 2, "(p: Ppair);");
    workspace.Bindings.types = {{"Ppair", {" Ppair = ^Pointer;"}}};

    LoadDLL(workspace, Fixtures + "/Ten.dll");
    ASSERT_EQ(workspace.Bindings.types.size(), 1u);
    EXPECT_EQ(workspace.Bindings.types[0].name, "Ppair");

    // Tools.dll has no export that takes over the text from row 2, so nothing refers to Ppair any
    // longer and the sections go.
    LoadDLL(workspace, Fixtures + "/Tools.dll");
    EXPECT_TRUE(workspace.Bindings.Empty());
}

TEST(LoadDLL, KeepsTheOrdinalBaseBesideTheStoredIndexes)
{
    Workspace workspace;
    LoadDLL(workspace, Fixtures + "/Ordinals.dll");
    EXPECT_EQ(workspace.OrdinalBase, 10u);
    // Alpha has ordinal 12: the column keeps the entry, 12 - 10.
    ASSERT_EQ(workspace.Procs.Cell(NameColumn, 1), "Alpha");
    EXPECT_EQ(workspace.Procs.Cell(IndexColumn, 1), "2");

    test::TempDir dir;
    test::WriteFileBytes(dir.File("notes.txt"), "plain text");
    EXPECT_THROW(LoadDLL(workspace, dir.File("notes.txt")), Exception);
    // The base read from Ordinals.dll must survive the failed open, or the indexes still in the
    // table would give wrong ordinals: 10 + 2 is 12 for Alpha.
    EXPECT_EQ(workspace.OrdinalBase, 10u);
}

TEST(LoadDLL, AFailedOpenChangesNothing)
{
    Workspace workspace;
    DeclarationTable& table = workspace.Procs;
    LoadDLL(workspace, Fixtures + "/Tools.dll");
    table.SetCell(KindColumn, 1, "Function");
    table.SetCell(ParmsColumn, 1, "kept");
    // The copy is made after the edits, so the comparison below covers the kind and text entered
    // by hand as well as what the DLL supplied. It has to be a copy, because table refers into the
    // workspace being loaded.
    const Workspace before = workspace;
    test::TempDir dir;
    test::WriteFileBytes(dir.File("notes.txt"), "plain text");
    RecordingWindow window;

    try {
        LoadDLL(workspace, dir.File("notes.txt"), window);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "notes.txt is not a DLL: Not a MZ file");
    }
    // The window may not be touched until the file has proved readable. Otherwise it would show a
    // caption for a DLL that was never loaded.
    EXPECT_TRUE(window.steps.empty());
    EXPECT_EQ(workspace.CurrentDLL, before.CurrentDLL);
    EXPECT_EQ(workspace.DLLName, before.DLLName);
    EXPECT_EQ(workspace.ProcCount, before.ProcCount);
    EXPECT_EQ(workspace.OrdinalBase, before.OrdinalBase);
    // The loop reads both tables up to this count, so a difference has to end the test here.
    ASSERT_EQ(table.RowCount(), before.Procs.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int col = 0; col < ColumnCount; ++col)
            EXPECT_EQ(table.Cell(col, row), before.Procs.Cell(col, row)) << col << ", " << row;
    }
}

std::span<const unsigned char> AsBytes(const std::string& bytes)
{
    // The span only points into the string, so the string has to outlive it. A temporary passed in
    // the call to LoadDLL lasts until that call returns.
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// A DLL's bytes already in memory fill the table as its path does, under
// the file name given, with the window's steps in the same order.
TEST(LoadDLLFromBytes, FillsTheTableAsThePathDoes)
{
    for (const char* file : {"Tools.dll", "Ten.dll", "Ordinals.dll"}) {
        Workspace fromPath;
        RecordingWindow pathWindow;
        LoadDLL(fromPath, Fixtures + "/" + file, pathWindow);
        Workspace fromBytes;
        RecordingWindow bytesWindow;
        const std::string bytes = test::ReadFileBytes(Fixtures + "/" + file);
        // The name is passed without a directory, and the caption and DLL name must come out as
        // they do when LoadDLL takes them from the full path.
        LoadDLL(fromBytes, file, AsBytes(bytes), bytesWindow);

        EXPECT_EQ(bytesWindow.steps, pathWindow.steps) << file;
        EXPECT_EQ(fromBytes.CurrentDLL, file);
        EXPECT_EQ(fromBytes.DLLName, fromPath.DLLName);
        EXPECT_EQ(fromBytes.OrdinalBase, fromPath.OrdinalBase);
        EXPECT_EQ(fromBytes.Machine, fromPath.Machine);
        ASSERT_EQ(fromBytes.Procs.RowCount(), fromPath.Procs.RowCount()) << file;
        for (int row = 1; row < fromPath.Procs.RowCount(); ++row) {
            for (int col = 0; col < ColumnCount; ++col)
                EXPECT_EQ(fromBytes.Procs.Cell(col, row), fromPath.Procs.Cell(col, row)) << file << " " << row;
        }
    }
}

std::string DllExporting(const std::vector<std::string>& names)
{
    test::PeExportDirectory directory;
    for (const std::string& name : names)
        directory.names.push_back({name, static_cast<std::uint16_t>(directory.names.size())});
    return test::PeBuilder(test::PeFormat::Pe32Plus).AddSection(test::PeSection(0x1000, directory)).Build().bytes;
}

// A newer build with a name added before the others: each name's kind and
// text move with it to its new row, row 1 included, and back again.
TEST(LoadDLLFromBytes, KindsAndTextsFollowNamesThatMovedToOtherRows)
{
    const std::string before = DllExporting({"Alpha", "Beta", "Gamma"});
    // Aaa pushes every older name down one row: Alpha goes from 1 to 2 and Gamma from 3 to 4.
    const std::string newer = DllExporting({"Aaa", "Alpha", "Beta", "Gamma"});
    Workspace workspace;
    DeclarationTable& table = workspace.Procs;
    LoadDLL(workspace, "lib.dll", AsBytes(before));
    table.SetCell(KindColumn, 1, "Function");
    table.SetCell(ParmsColumn, 1, "(a: Integer): Integer;");
    table.SetCell(KindColumn, 3, "Procedure");

    LoadDLL(workspace, "lib.dll", AsBytes(newer));
    // Each entry is kind, name and, where there is one, parameter text. Row 1 must come out blank,
    // as it now belongs to Aaa and not to the name that was edited there.
    const std::vector<std::vector<std::string>> expected = {
        {"", "Aaa"}, {"Function", "Alpha", "(a: Integer): Integer;"}, {"", "Beta"}, {"Procedure", "Gamma"}};
    for (int row = 1; row <= 4; ++row) {
        const std::vector<std::string>& cells = expected[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(table.Cell(KindColumn, row), cells[0]) << row;
        EXPECT_EQ(table.Cell(NameColumn, row), cells[1]) << row;
        EXPECT_EQ(table.Cell(ParmsColumn, row), cells.size() > 2 ? cells[2] : "") << row;
    }

    LoadDLL(workspace, "lib.dll", AsBytes(before));
    EXPECT_EQ(table.Cell(KindColumn, 1), "Function");
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "(a: Integer): Integer;");
    // Row 2 held Alpha's kind a moment ago. With Beta back in that row it must be empty, which
    // shows that kinds go by name and not by position.
    EXPECT_EQ(table.Cell(KindColumn, 2), "");
    EXPECT_EQ(table.Cell(KindColumn, 3), "Procedure");
}

TEST(LoadDLLFromBytes, ABadFileFailsWithTheScannersMessageAndChangesNothing)
{
    Workspace workspace;
    LoadDLL(workspace, Fixtures + "/Tools.dll");
    workspace.Procs.SetCell(ParmsColumn, 1, "kept");
    const int procCount = workspace.ProcCount;
    try {
        LoadDLL(workspace, "notes.txt", AsBytes("plain text"));
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "notes.txt is not a DLL: Not a MZ file");
    }
    EXPECT_EQ(workspace.CurrentDLL, "Tools.dll");
    EXPECT_EQ(workspace.ProcCount, procCount);
    // The row count is one more than the number of exports because of the header.
    EXPECT_EQ(workspace.Procs.RowCount(), procCount + 1);
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 1), "kept");
}

}  // namespace
}  // namespace vintrel
