/*
 * Clicks the Read button for whole, cut, empty and missing unit files, then checks the table, the
 * grid's model, the built pane and the prompts. The fake prompts stand in for the file dialog: a
 * test puts a path in unitToRead, the click reads that file, and notices and errors collect in
 * lists. OpenTools has to come before the click, as the button is disabled until a DLL is open;
 * the first test calls OpenFile instead.
 */
#include <QFrame>
#include <QToolButton>

#include "form_fixture.h"
#include "unit_fixtures.h"

namespace vintrel::test {
namespace {

class ReadCommand : public FormTest {
protected:
    void Read(const std::string& unitBytes)
    {
        const std::string file = temp.File("UNIT.PAS");
        WriteFileBytes(file, unitBytes);
        prompts->unitToRead = QString::fromStdString(file);
        Click(form.GetSource);
    }

    // Every cell of rows 0 to 9, hidden ones included.
    std::vector<std::string> AllCells() const
    {
        std::vector<std::string> cells;
        // Row by row, four columns each, so two results compare cell for cell: column 3 of row 2
        // is element 11.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 4; ++col)
                cells.push_back(Cell(col, row));
        return cells;
    }
};

// Read is disabled until a DLL is open; a unit dropped or named at start
// before then is answered in words.
TEST_F(ReadCommand, BeforeAnyOpenSaysADllMustBeOpenedFirst)
{
    EXPECT_FALSE(form.GetSource->isEnabled());
    const std::vector<std::string> before = AllCells();
    const std::string file = temp.File("UNIT.PAS");
    WriteFileBytes(file, ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}}));
    form.OpenFile(QString::fromStdString(file));
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].startsWith("Open a DLL first")) << prompts->notices[0].toStdString();
    EXPECT_EQ(prompts->BoxesShown(), 1);
    EXPECT_EQ(AllCells(), before);
    EXPECT_FALSE(form.MainPanel->isVisible());
    EXPECT_FALSE(form.SetSource->isEnabled());
}

TEST_F(ReadCommand, AnEmptyFileShowsTheUnitNotice)
{
    OpenTools();
    const std::vector<std::string> before = AllCells();
    Read("");
    EXPECT_EQ(prompts->notices, QStringList{"UNIT not found"});
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_EQ(AllCells(), before);
}

TEST_F(ReadCommand, UpdatesTheTableAndLeavesTheBuiltPane)
{
    OpenTools();
    Click(form.SetSource);
    const std::string built = PaneBytes();
    // The Build of a table without kinds says so; Read shows no box.
    const int boxesAfterBuild = prompts->BoxesShown();
    const std::string unitFile = temp.File("TOOLS.PAS");
    WriteFileBytes(unitFile,
                   ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}, {4, "Procedure", "(Handle: Integer)"}}));
    // The library's own reading of the same file is the yardstick. It works on a copy, so the
    // window's table still has to change through the click.
    const DeclarationTable expected = ReadIntoCopy(Table(), unitFile);
    // Had the reader changed nothing, the loop below could pass without a working Read; this rules
    // that out.
    ASSERT_EQ(expected.Cell(0, 4), "Procedure");

    // The second pass reads the unit over rows already filled and must give the same cells.
    for (int reading = 0; reading < 2; ++reading) {
        prompts->unitToRead = QString::fromStdString(unitFile);
        Click(form.GetSource);
        for (int row = 1; row <= ToolsNames.size(); ++row) {
            for (const int col : {0, 3}) {
                EXPECT_EQ(Cell(col, row), expected.Cell(col, row));
                // The model counts rows from 0, so table row 4 is model row 3.
                EXPECT_EQ(form.Procs->model()->index(row - 1, col).data().toString().toStdString(),
                          expected.Cell(col, row));
            }
        }
    }
    EXPECT_EQ(PaneBytes(), built);
    EXPECT_EQ(prompts->BoxesShown(), boxesAfterBuild);
}

TEST_F(ReadCommand, AFileEndingInsideAHeadingFailsAndKeepsTheRowsChangedBefore)
{
    OpenTools();
    const std::string unit =
        ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}, {5, "Procedure", "(Hard: Boolean)"}});
    const std::size_t lastHeading = unit.find("Procedure ResetTool");
    ASSERT_NE(lastHeading, std::string::npos);
    // Keeps 24 characters of the heading, up to Hard, so its bracket never closes. Had the search
    // failed, npos + 24 would wrap to 23 and leave only the unit's first bytes; the check above
    // prevents that.
    Read(unit.substr(0, lastHeading + std::string("Procedure ResetTool(Hard").size()));

    EXPECT_EQ(prompts->errors, QStringList{"Invalid source file."});
    EXPECT_EQ(Cell(0, 1), "Function");
    EXPECT_EQ(form.Procs->model()->index(0, 0).data().toString(), "Function");
    EXPECT_NE(Cell(3, 1), "");
}

// A unit of another DLL's routines beside this one's: the notice says what
// was read as well as what was not.
TEST_F(ReadCommand, TheNoticeCountsTheRowsReadBeforeTheHeadingsLeftOut)
{
    OpenTools();
    std::string unit = ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}, {4, "Procedure", "(Handle: Integer)"}});
    const std::size_t implementation = unit.find("Implementation");
    ASSERT_NE(implementation, std::string::npos);
    // Goes in after the two known headings, still before Implementation, which gives the 2 rows
    // and the 1 heading of the notice.
    unit.insert(implementation, "Procedure Gone;\r\n");
    Read(unit);
    EXPECT_EQ(prompts->notices, QStringList{"2 rows got their kind and parameter text from the unit; 1 heading names no "
                                            "exported name of the DLL, and was not read: Gone"});
}

TEST_F(ReadCommand, AMissingFileReachesTheErrorBox)
{
    OpenTools();
    // Nothing is written under this name, so the read itself has to fail.
    prompts->unitToRead = QString::fromStdString(temp.File("MISSING.PAS"));
    Click(form.GetSource);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].endsWith('.'));
}

}  // namespace
}  // namespace vintrel::test
