/*
 * Changes table rows by typing, by the kind menu and by Read, then checks what Esc, Undo and Redo
 * make of them. The constructor opens Tools.dll, so each test starts from a loaded table, and
 * Declarations takes snapshots to compare around the steps. The form's Changes stack holds the
 * table's steps; the source pane undoes its own typing apart from it.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include "form_fixture.h"
#include "unit_fixtures.h"

namespace vintrel::test {
namespace {

class UndoAndEscape : public FormTest {
protected:
    UndoAndEscape() { OpenTools(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The offscreen platform leaves the kind menu the active window.
        QApplication::setActiveWindow(&form);
        // While a cell is being edited its editor must get the key, or Return and Esc would not
        // reach the edit. It is looked up on each press because such keys close it.
        QWidget* editor = form.Procs->CellEditor();
        QTest::keyClick(editor ? editor : static_cast<QWidget*>(form.Procs), key, modifiers);
        QCoreApplication::processEvents();
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    void EditParms(int row, const std::string& text)
    {
        // The press is on the name column, yet the typed text lands in the row's parameter cell
        // and replaces what was there.
        Press(Qt::LeftButton, CellCentre(1, row));
        Type(text);
        Key(Qt::Key_Return);
    }

    void ReadUnit(const std::string& bytes)
    {
        const std::string file = temp.File("UNIT.PAS");
        WriteFileBytes(file, bytes);
        prompts->unitToRead = QString::fromStdString(file);
        Click(form.GetSource);
    }

    // Kind and parameter text of every row.
    std::vector<std::pair<std::string, std::string>> Declarations() const
    {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int row = 1; row <= ToolsNames.size(); ++row)
            rows.emplace_back(Cell(KindColumn, row), Cell(ParmsColumn, row));
        return rows;
    }
};

TEST_F(UndoAndEscape, EscapePutsBackTheTextFromBeforeTheEdit)
{
    EditParms(2, "(a: Integer)");
    // Counted after the first edit, so the last check shows that the two cancelled edits add no
    // step.
    const int steps = form.Changes->count();

    // A stray key on the grid replaces the whole text; Esc brings it back.
    Type("q");
    // The q is in the cell before any Return, so Esc has to restore the old text, not merely close
    // the editor.
    ASSERT_EQ(Cell(ParmsColumn, 2), "q");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(ParmsColumn, 2), "(a: Integer)");
    EXPECT_EQ(form.Procs->CellEditor(), nullptr);

    // So does an edit opened with the mouse and typed into.
    Press(Qt::LeftButton, CellCentre(ParmsColumn, 2));
    ASSERT_NE(form.Procs->CellEditor(), nullptr);
    Key(Qt::Key_End);
    Type("; b: Byte");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(ParmsColumn, 2), "(a: Integer)");
    EXPECT_EQ(form.Procs->model()->index(1, ParmsColumn).data().toString(), "(a: Integer)");
    EXPECT_EQ(form.Changes->count(), steps);
}

TEST_F(UndoAndEscape, UndoAndRedoStepThroughAnEditAKindAndARead)
{
    const auto start = Declarations();
    EditParms(2, "(h: Integer)");
    const auto afterEdit = Declarations();
    Press(Qt::RightButton, CellCentre(KindColumn, 3), "Comment");
    const auto afterKind = Declarations();
    ReadUnit(ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}, {6, "Procedure", "(Mode: Integer)"}}));
    const auto afterRead = Declarations();
    ASSERT_NE(afterRead, afterKind);
    // One step each for the edit, the kind and the whole Read, though the unit declares two rows.
    ASSERT_EQ(form.Changes->count(), 3);

    // states[n] is the table after n steps: the first Undo starts from 3 steps and must show
    // states[2], the table before the Read.
    const std::vector<std::vector<std::pair<std::string, std::string>>> states = {start, afterEdit, afterKind,
                                                                                   afterRead};
    for (int step = 3; step > 0; --step) {
        Undo();
        EXPECT_EQ(Declarations(), states[static_cast<std::size_t>(step - 1)]) << "undo to " << step - 1;
    }
    // A fourth Undo finds no step left; it must change nothing and leave all three steps to redo.
    Undo();
    EXPECT_EQ(Declarations(), start);
    for (int step = 1; step <= 3; ++step) {
        Redo();
        EXPECT_EQ(Declarations(), states[static_cast<std::size_t>(step)]) << "redo to " << step;
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(UndoAndEscape, UndoMakesTheChangedRowCurrentAndTheGridShowsTheText)
{
    EditParms(5, "(x: Byte)");
    // Moves the current cell off row 5, so that Undo has to bring it back.
    Press(Qt::LeftButton, CellCentre(1, 2));
    Undo();
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 5));
    EXPECT_EQ(GridCurrentCell(), std::make_pair(3, 5));
    EXPECT_EQ(form.Procs->model()->index(4, ParmsColumn).data().toString(), "");
}

TEST_F(UndoAndEscape, UndoWithTheEditorOpenEndsTheEditFirstAndUndoesIt)
{
    EditParms(2, "(a: Integer)");
    Press(Qt::LeftButton, CellCentre(1, 4));
    Type("typed");
    // Triggered directly because Key would send Ctrl+Z to the open editor. One Undo takes back row
    // 4 alone; row 2 was an earlier step.
    form.UndoChange->trigger();
    EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    EXPECT_EQ(Cell(ParmsColumn, 4), "");
    EXPECT_EQ(Cell(ParmsColumn, 2), "(a: Integer)");
}

TEST_F(UndoAndEscape, CtrlZInThePaneUndoesTheTypingThereNotTheTable)
{
    EditParms(2, "(a: Integer)");
    Click(form.SetSource);
    const std::string built = PaneBytes();
    form.Source->setFocus();
    QTest::keyClicks(form.Source, "xy");
    ASSERT_NE(PaneBytes(), built);
    QTest::keyClick(form.Source, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PaneBytes(), built);
    EXPECT_EQ(Cell(ParmsColumn, 2), "(a: Integer)");
}

TEST_F(UndoAndEscape, AFailingReadIsOneStepWithTheRowsItChanged)
{
    const auto start = Declarations();
    std::string unit = ToolsUnit({{1, "Function", "(a: Integer): Integer"}, {6, "Procedure", "(Mode: Integer)"}});
    // The 8 is the seven letters of SetMode and the bracket after them, so the heading of row 1
    // stays whole.
    unit.resize(unit.find("SetMode") + 8);  // ends inside the last heading
    ReadUnit(unit);
    ASSERT_EQ(prompts->errors.size(), 1);
    ASSERT_EQ(Cell(KindColumn, 1), "Function");

    Undo();
    EXPECT_EQ(Declarations(), start);
    Redo();
    EXPECT_EQ(Cell(KindColumn, 1), "Function");
}

TEST_F(UndoAndEscape, NothingToUndoAfterUnchangedTextsOrANewOpen)
{
    // A kind chosen again and an edit that ends with the same text are no steps.
    Press(Qt::RightButton, CellCentre(KindColumn, 2), "Function");
    Press(Qt::RightButton, CellCentre(KindColumn, 2), "Function");
    EditParms(3, "");
    // The one step is the first choice of Function for row 2.
    EXPECT_EQ(form.Changes->count(), 1);

    // The same DLL again keeps the kind, and Undo has nothing to take back.
    OpenTools();
    EXPECT_FALSE(form.UndoChange->isEnabled());
    Undo();
    EXPECT_EQ(Cell(KindColumn, 2), "Function");
}

}  // namespace
}  // namespace vintrel::test
