/*
 * Drives the main window's grid with simulated keys and mouse presses and checks where the current
 * cell, the highlight, the sideways scroll and the tooltips end up. The fixture gives the window a
 * fixed size and opens the sample DLL before each test, so cell positions are measured in a
 * settled layout. Cells are written as (column, row) pairs in table coordinates, where row 1 is
 * the first routine; the Qt model counts the same rows from 0. The last tests turn to the DLL
 * caption, which has to give way to the option boxes beside it.
 */
#include <QApplication>
#include <QLineEdit>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <filesystem>

#include "form_fixture.h"
#include "ui/procs_grid.h"

namespace vintrel::test {
namespace {

// The window at the size it opens with when it is not maximised.
class KeysAndView : public FormTest {
protected:
    KeysAndView()
    {
        // The pending resize is processed before the DLL is opened, so the grid is filled at its
        // final size.
        form.resize(737, 463);
        QCoreApplication::processEvents();
        OpenTools();
    }

    // Table row 3 is model row 2, hence the subtraction. This goes through setCurrentIndex, with
    // no press or key involved.
    void MakeCurrent(int row) { form.Procs->setCurrentIndex(form.Procs->model()->index(row - 1, ParmsColumn)); }

    // The cells drawn highlighted, in table coordinates.
    std::vector<std::pair<int, int>> HighlightedCells() const
    {
        std::vector<std::pair<int, int>> cells;
        // The selection model promises no order; the tests here compare against a single cell, so
        // none is needed.
        for (const QModelIndex& index : form.Procs->selectionModel()->selectedIndexes())
            cells.emplace_back(index.column(), index.row() + 1);
        return cells;
    }

    bool CellWhollyInView(int col, int row) const
    {
        const QRect cell = form.Procs->visualRect(form.Procs->model()->index(row - 1, col));
        // The right and bottom edges are trimmed by one pixel, so a cell that overshoots the
        // viewport by just that pixel still counts as in view.
        return form.Procs->viewport()->rect().contains(cell.adjusted(0, 0, -1, -1));
    }
};

TEST_F(KeysAndView, KeysMoveOnlyBetweenParameterCellsAndTheHighlightFollows)
{
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int rowAfter;
    };
    // Every case starts at row 3 of six. Page Up ends at 1 and Page Down at 6 because a page is
    // longer than the rows left in either direction, so the move stops at the first or last row.
    const std::vector<KeyCase> cases = {
        {"Left", Qt::Key_Left, Qt::NoModifier, 3},
        {"Right", Qt::Key_Right, Qt::NoModifier, 3},
        {"Home", Qt::Key_Home, Qt::NoModifier, 3},
        {"End", Qt::Key_End, Qt::NoModifier, 3},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 6},
        {"Up", Qt::Key_Up, Qt::NoModifier, 2},
        {"Down", Qt::Key_Down, Qt::NoModifier, 4},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 6},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 3},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 3},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        form.Procs->setFocus();
        // Starting over from row 3 keeps each case independent of where the key before it ended.
        MakeCurrent(3);
        ASSERT_EQ(CurrentCell(), std::make_pair(3, 3));

        QTest::keyClick(form.Procs, keyCase.key, keyCase.modifiers);

        const std::pair<int, int> expected{ParmsColumn, keyCase.rowAfter};
        EXPECT_EQ(CurrentCell(), expected);
        EXPECT_EQ(GridCurrentCell(), expected);
        EXPECT_EQ(HighlightedCells(), std::vector{expected});
        // Moving about must not open an editor; only typing does.
        EXPECT_EQ(form.Procs->CellEditor(), nullptr);
    }
}

TEST_F(KeysAndView, TypingAfterAnyKeyChangesTheHighlightedRow)
{
    form.Procs->setFocus();
    MakeCurrent(3);
    // From row 3, Ctrl+Home goes to 1, Left stays there and Down goes to 2, so the typed text has
    // to land in row 2 and not in row 3 where the keys began.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}})
        QTest::keyClick(form.Procs, key, modifiers);
    Type("x");
    EXPECT_EQ(Cell(ParmsColumn, 2), "x");
    EXPECT_EQ(HighlightedCells(), (std::vector<std::pair<int, int>>{{ParmsColumn, 2}}));
}

TEST_F(KeysAndView, TabInTheEditorGoesOnToTheNextRowsParameters)
{
    MakeCurrent(2);
    Type("a");
    // Tab goes to the open editor, not to the grid: here it stores the text and moves down a row,
    // while Tab on the grid itself leaves the current cell alone. The first typed character must
    // have opened the editor for this to work.
    QTest::keyClick(form.Procs->CellEditor(), Qt::Key_Tab);
    Type("b");
    EXPECT_EQ(Cell(ParmsColumn, 2), "a");
    EXPECT_EQ(Cell(ParmsColumn, 3), "b");
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 3));
    EXPECT_EQ(HighlightedCells(), (std::vector<std::pair<int, int>>{{ParmsColumn, 3}}));
}

TEST_F(KeysAndView, TheKindColumnStaysInViewWhileAParameterCellIsCurrent)
{
    for (const int width : {737, 1100}) {
        SCOPED_TRACE(width);
        form.resize(width, 463);
        QCoreApplication::processEvents();
        // The press on the name cell comes first, so the parameter cell is reached from a
        // neighbouring column as well as directly.
        Press(Qt::LeftButton, CellCentre(1, 2));
        Press(Qt::LeftButton, CellCentre(3, 2));
        Type("(a: Integer)");
        QCoreApplication::processEvents();
        EXPECT_EQ(CurrentCell(), std::make_pair(3, 2));
        EXPECT_TRUE(CellWhollyInView(KindColumn, 2));
        // Keeping the kind column in view must not squeeze the parameter column down to nothing.
        EXPECT_GT(form.Procs->visualRect(form.Procs->model()->index(1, ParmsColumn)).width(), 0);
        // Return closes the editor, so that Ctrl+End moves the grid's current cell and not the
        // text cursor.
        QTest::keyClick(form.Procs->CellEditor(), Qt::Key_Return);
        QTest::keyClick(form.Procs, Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(CellWhollyInView(KindColumn, 6));
    }
}

TEST_F(KeysAndView, APressWhileScrolledSidewaysKeepsTheCellsUnderThePointer)
{
    // Too narrow for the columns (the window keeps the tool bar's width, and
    // the name column is widened past the grid's): the grid scrolls sideways.
    form.resize(420, 463);
    QCoreApplication::processEvents();
    // One column as wide as the viewport leaves the others outside it, which guarantees a scroll
    // range.
    form.Procs->setColumnWidth(NameColumn, form.Procs->viewport()->width());
    QCoreApplication::processEvents();
    form.Procs->horizontalScrollBar()->setValue(form.Procs->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Viewport coordinates shift with the scroll position, so the point is taken after scrolling.
    const QPoint at = CellCentre(ParmsColumn, 4);
    const int scrolled = form.Procs->horizontalScrollBar()->value();
    // Without a real offset the comparison after the press would prove nothing.
    ASSERT_GT(scrolled, 0);
    const PressOutcome outcome = Press(Qt::LeftButton, at);
    EXPECT_FALSE(outcome.menuOpened);
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 4));
    EXPECT_EQ(form.Procs->horizontalScrollBar()->value(), scrolled);
    EXPECT_EQ(form.Procs->indexAt(at).column(), ParmsColumn);
}

TEST_F(KeysAndView, ACellCutShortShowsItsWholeTextAsTooltip)
{
    const std::string longParms = "(" + std::string(120, 'a') + ": Integer)";
    MakeCurrent(2);
    Type(longParms);
    QTest::keyClick(form.Procs->CellEditor(), Qt::Key_Return);
    const QModelIndex cut = form.Procs->model()->index(1, ParmsColumn);
    const QModelIndex whole = form.Procs->model()->index(1, NameColumn);
    EXPECT_EQ(form.Procs->CutCellText(cut).toStdString(), longParms);
    // A cell that fits gives an empty text, which means no tooltip is needed for it.
    EXPECT_EQ(form.Procs->CutCellText(whole), "");

    const QPoint at = form.Procs->visualRect(cut).center();
    // The event is sent directly, which spares the test the hover delay. It takes the position
    // twice, in viewport and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, form.Procs->viewport()->mapToGlobal(at));
    QApplication::sendEvent(form.Procs->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), longParms);
    // The tooltip is shared by the whole application, so it is hidden before the next test.
    QToolTip::hideText();
}

TEST_F(KeysAndView, ALongDllNameIsCutShortBeforeTheOptionBoxes)
{
    const std::string name = std::string(120, 'L') + ".dll";
    const std::string copy = temp.File(name);
    std::filesystem::copy_file(ToolsDll().toStdString(), copy);
    OpenDll(QString::fromStdString(copy));

    EXPECT_EQ(form.CurrentDLL->text().toStdString(), name);
    // The shortened caption keeps the extension and has an ellipsis (U+2026) in place of what was
    // dropped.
    const QString shown = form.CurrentDLL->ShownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".dll")));
    // Left edge of the text, taking it as right-aligned: the label's right content edge in its
    // parent's coordinates, less the width of the shown text.
    const int textLeft = form.CurrentDLL->geometry().left() + form.CurrentDLL->contentsRect().right() -
                         form.CurrentDLL->fontMetrics().horizontalAdvance(shown);
    EXPECT_GT(textLeft, form.UseFpcMode->geometry().right());
    // A 124-character name must not push the window's minimum width past the size it opens with.
    EXPECT_LE(form.minimumSizeHint().width(), 737);
}

TEST_F(KeysAndView, AShortDllNameIsShownWhole)
{
    EXPECT_EQ(form.CurrentDLL->ShownText(), "Tools.dll");
}

}  // namespace
}  // namespace vintrel::test
