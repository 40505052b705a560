/*
 * Tests how the text column's editor and the table stay in step. Each keystroke goes into the
 * table at once, so closing the editor has nothing left to hand over. Pressing another row, Build,
 * Read, Save or an option closes it first, and the action then works on the typed text.
 */
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "form_fixture.h"
#include "generator/unit_generator.h"
#include "ui/procs_grid.h"
#include "unit_fixtures.h"

namespace vintrel::test {
namespace {

class CellEditing : public FormTest {
protected:
    CellEditing() { OpenTools(); }
};

TEST_F(CellEditing, TheCellTakesTheTextAtEveryKeystroke)
{
    Press(Qt::LeftButton, CellCentre(3, 2));
    const std::string typed = "(a: Integer)";
    for (std::size_t length = 1; length <= typed.size(); ++length) {
        // Types one character at a time and expects the cell to hold the text so far: after three
        // it is "(a:". The editor must stay open throughout.
        Type(typed.substr(length - 1, 1));
        ASSERT_NE(form.Procs->CellEditor(), nullptr);
        EXPECT_EQ(Cell(3, 2), typed.substr(0, length));
    }
    EXPECT_EQ(Cell(3, 1), "");
}

TEST_F(CellEditing, APressOnTheCurrentCellOpensItsEditorWithItsText)
{
    Press(Qt::LeftButton, CellCentre(3, 3));
    Type("abc");
    // Return closes the editor but leaves the cell current, which is the state the second press
    // needs.
    QTest::keyClick(form.Procs->CellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.Procs->CellEditor(), nullptr);

    Press(Qt::LeftButton, CellCentre(3, 3));
    ASSERT_NE(form.Procs->CellEditor(), nullptr);
    EXPECT_EQ(form.Procs->CellEditor()->text(), "abc");
    // End puts the caret behind the old text, so the letter is added to it and gives "abcd".
    QTest::keyClick(form.Procs->CellEditor(), Qt::Key_End);
    Type("d");
    EXPECT_EQ(Cell(3, 3), "abcd");
}

TEST_F(CellEditing, APressOnAnotherRowClosesTheEditorKeepingItsText)
{
    Press(Qt::LeftButton, CellCentre(3, 2));
    Type("xy");
    Press(Qt::LeftButton, CellCentre(1, 5));
    EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    EXPECT_EQ(Cell(3, 2), "xy");
    // The press was in column 1, yet column 3 becomes current: a press in a row leads to its text
    // cell.
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 5));
}

TEST_F(CellEditing, BuildWithTheEditorOpenUsesTheTypedText)
{
    Press(Qt::RightButton, CellCentre(0, 1), "Function");
    Press(Qt::LeftButton, CellCentre(3, 1));
    Type("(a, b: Integer): Integer");
    ASSERT_NE(form.Procs->CellEditor(), nullptr);

    Click(form.SetSource);

    EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    EXPECT_EQ(Cell(3, 1), "(a, b: Integer): Integer");
    const std::string unit = GenerateUnit(form.CurrentWorkspace(), form.CheckedOptions());
    EXPECT_EQ(PaneBytes(), unit);
    EXPECT_NE(unit.find("(a, b: Integer): Integer"), std::string::npos);
}

TEST_F(CellEditing, ReadWithTheEditorOpenKeepsWhatTheUnitSays)
{
    const std::string unitFile = temp.File("TOOLS.PAS");
    WriteFileBytes(unitFile, ToolsUnit({{2, "Procedure", "(Handle: Integer)"}}));
    Press(Qt::LeftButton, CellCentre(3, 2));
    Type("typed");
    // The expected table comes from reading the same unit into a copy that already holds the typed
    // text. The check below it makes sure that the unit's text differs, or a leftover edit could
    // not be told apart.
    const DeclarationTable expected = ReadIntoCopy(Table(), unitFile);
    ASSERT_NE(expected.Cell(3, 2), "typed");

    prompts->unitToRead = QString::fromStdString(unitFile);
    Click(form.GetSource);
    QCoreApplication::processEvents();

    EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    for (const int col : {0, 3}) {
        EXPECT_EQ(Cell(col, 2), expected.Cell(col, 2));
        // The grid's model has no heading row, so table row 2 is model row 1. Both are checked, as
        // the view could show an old text.
        EXPECT_EQ(form.Procs->model()->index(1, col).data().toString().toStdString(), expected.Cell(col, 2));
    }
}

TEST_F(CellEditing, SaveAndOptionClicksCloseTheEditorFirst)
{
    Press(Qt::LeftButton, CellCentre(3, 4));
    Type("p");
    Click(form.UseStdCall);
    EXPECT_EQ(form.Procs->CellEditor(), nullptr);

    Click(form.SetSource);
    Press(Qt::LeftButton, CellCentre(3, 4));
    Type("q");
    prompts->unitToSave = QString();
    Click(form.FileSave);
    EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    // The cell held "p" before; the new letter replaces it in the reopened editor instead of
    // making "pq".
    EXPECT_EQ(Cell(3, 4), "q");
}

}  // namespace
}  // namespace vintrel::test
