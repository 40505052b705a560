/*
 * Checks how a row's kind is chosen: by a press on the kind cell, by the keyboard's menu keys, or
 * by Ctrl+1 to Ctrl+4. Each path ends in the same table column, read back through Cell and, in
 * places, through the Qt model. A press anywhere else in a row only moves the current cell to that
 * row's parameter column, where it always stays. The later tests select rows 2 to 4 first and
 * expect one choice to mark them all as a single undo step.
 */
#include <QHeaderView>
#include <QMenu>
#include <QApplication>
#include <QTest>
#include <QUndoStack>
#include <QTimer>
#include <optional>

#include "form_fixture.h"
#include "ui/procs_grid.h"

namespace vintrel::test {
namespace {

class KindMenu : public FormTest {
protected:
    KindMenu() { OpenTools(); }
};

TEST_F(KindMenu, RightPressOnTheKindCellOpensTheMenuAtThePointerAndWritesTheChoice)
{
    const QPoint at = CellCentre(0, 5);
    const PressOutcome outcome = Press(Qt::RightButton, at, "Comment");

    ASSERT_TRUE(outcome.menuOpened);
    // The press is given in viewport coordinates, the menu reports screen coordinates.
    EXPECT_EQ(outcome.menuAt, form.Procs->viewport()->mapToGlobal(at));
    // The empty entry is the separator between the routine kinds and the other two.
    EXPECT_EQ(outcome.items, QStringList({"Function", "Procedure", "", "Comment", "(Ignore)"}));
    // The press was in column 0, yet the current cell goes to column 3 of the same row.
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 5));
    EXPECT_EQ(GridCurrentCell(), std::make_pair(3, 5));
    EXPECT_EQ(Cell(0, 5), "Comment");
    EXPECT_EQ(form.Procs->model()->index(4, 0).data().toString(), "Comment");
    for (const int row : {1, 2, 3, 4, 6})
        EXPECT_EQ(Cell(0, row), "") << row;
}

TEST_F(KindMenu, EveryButtonOpensItAndEveryItemWritesItsCaption)
{
    // Row 3 comes twice, so the last case also shows that a new choice replaces an earlier kind.
    const std::vector<std::tuple<Qt::MouseButton, int, QString>> cases = {
        {Qt::LeftButton, 1, "Function"},
        {Qt::MiddleButton, 2, "Procedure"},
        {Qt::RightButton, 3, "(Ignore)"},
        {Qt::LeftButton, 3, "Function"},
    };
    for (const auto& [button, row, choice] : cases) {
        ASSERT_TRUE(Press(button, CellCentre(0, row), choice).menuOpened) << row;
        EXPECT_EQ(Cell(0, row), choice.toStdString());
    }
}

TEST_F(KindMenu, ClosingWithoutAChoiceChangesNoKind)
{
    // A kind is set first, so that a menu closed without a choice can be told apart from one that
    // clears the cell.
    Press(Qt::RightButton, CellCentre(0, 2), "Comment");
    ASSERT_TRUE(Press(Qt::RightButton, CellCentre(0, 2)).menuOpened);
    EXPECT_EQ(Cell(0, 2), "Comment");
}

TEST_F(KindMenu, PressesElsewhereOpenNoMenu)
{
    Press(Qt::LeftButton, CellCentre(3, 2));
    ASSERT_EQ(CurrentCell(), std::make_pair(3, 2));
    QHeaderView* header = form.Procs->horizontalHeader();
    // Both points lie in the empty part of the viewport: 40 pixels below the centre of the last
    // row, and 20 pixels past the right edge of the last column.
    const QPoint belowLastRow = CellCentre(3, static_cast<int>(ToolsNames.size())) + QPoint(0, 40);
    const QPoint rightOfLastColumn(form.Procs->columnViewportPosition(3) + form.Procs->columnWidth(3) + 20, CellCentre(3, 1).y());

    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint at;
        QWidget* target;
        // The cases run in order and build on each other: the header presses leave row 2 current,
        // the name cell moves to row 4, the index cell to row 6, and the presses on empty space
        // keep row 6.
        std::pair<int, int> currentAfter;
    };
    const std::vector<Case> cases = {
        {"header above the kind column", Qt::RightButton, {30, header->height() / 2}, header, {3, 2}},
        {"header above the name column", Qt::LeftButton, {150, header->height() / 2}, header, {3, 2}},
        {"name cell", Qt::LeftButton, CellCentre(1, 4), nullptr, {3, 4}},
        {"index cell", Qt::RightButton, CellCentre(2, 6), nullptr, {3, 6}},
        {"below the last row", Qt::RightButton, belowLastRow, nullptr, {3, 6}},
        {"right of the last column", Qt::LeftButton, rightOfLastColumn, nullptr, {3, 6}},
    };
    for (const Case& pressCase : cases) {
        SCOPED_TRACE(pressCase.what);
        // A choice is passed although no menu is expected: if one did open, it would write Comment
        // and the loop over the kinds below would show it.
        EXPECT_FALSE(Press(pressCase.button, pressCase.at, "Comment", pressCase.target).menuOpened);
        EXPECT_EQ(CurrentCell(), pressCase.currentAfter);
        EXPECT_EQ(GridCurrentCell(), pressCase.currentAfter);
    }
    for (int row = 1; row <= ToolsNames.size(); ++row)
        EXPECT_EQ(Cell(0, row), "") << row;
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(KindMenu, KeyboardMovesOnlyWithinTheParameterColumn)
{
    Press(Qt::LeftButton, CellCentre(3, 3));
    // Each move starts where the one before it ended: Down goes from row 3 to 4 and Up comes back
    // to 3, while the sideways keys change nothing.
    const std::vector<std::pair<Qt::Key, std::pair<int, int>>> moves = {
        {Qt::Key_Left, {3, 3}}, {Qt::Key_Home, {3, 3}}, {Qt::Key_Down, {3, 4}},
        {Qt::Key_Up, {3, 3}},   {Qt::Key_Right, {3, 3}}, {Qt::Key_End, {3, 3}},
    };
    for (const auto& [key, after] : moves) {
        QTest::keyClick(form.Procs, key);
        EXPECT_EQ(CurrentCell(), after) << key;
        EXPECT_EQ(GridCurrentCell(), after) << key;
    }
}

TEST_F(KindMenu, ProgrammaticMovesObeyTheSelectionRule)
{
    QAbstractItemModel* model = form.Procs->model();
    form.Procs->setCurrentIndex(model->index(1, 3));
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 2));
    for (const int column : {0, 1, 2}) {
        // Model row 4 is table row 5. A move to another column is refused outright: the current
        // cell stays at row 2 and does not go to row 5's parameter cell, as it would after a
        // press.
        form.Procs->setCurrentIndex(model->index(4, column));
        EXPECT_EQ(CurrentCell(), std::make_pair(3, 2));
        EXPECT_EQ(GridCurrentCell(), std::make_pair(3, 2));
    }
}

// Presses `key` on the grid and answers the kind menu, if it opens, with
// `choice`; gives where it opened, or nothing.
std::optional<QPoint> KeyAnsweringMenu(QWidget* grid, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                       const QString& choice)
{
    // The offscreen platform gives the window back no focus after a menu.
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
    std::optional<QPoint> openedAt;
    // Queued before the key is sent, because a menu running its own event loop would keep keyClick
    // from returning; the timer then fires inside that loop. If no menu opens, it fires in
    // processEvents below. It holds references to this function's locals, so it has to run before
    // the return.
    QTimer::singleShot(0, [&openedAt, &choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Read before the click, which closes the menu.
        openedAt = menu->pos();
        for (QAction* item : menu->actions()) {
            if (item->text() == choice) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
        }
        // Without a matching item the menu is closed, or its event loop would wait forever. The
        // position is still returned, so a result says that the menu opened, not that the choice
        // was found.
        menu->close();
    });
    QTest::keyClick(grid, key, modifiers);
    QCoreApplication::processEvents();
    return openedAt;
}

class SeveralRows : public KindMenu {
protected:
    // Rows 2 to 4 selected with Shift+Down from row 2.
    void SelectRowsTwoToFour()
    {
        form.Procs->setFocus();
        Press(Qt::LeftButton, CellCentre(3, 2));
        // Two steps extend the selection from row 2 to 3 and then 4, leaving the current cell at
        // row 4, the moving end. The menu key test relies on that row.
        QTest::keyClick(form.Procs, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(form.Procs, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(CurrentCell(), std::make_pair(3, 4));
    }

    std::vector<std::string> KindsNow() const
    {
        std::vector<std::string> kinds;
        // Row 0 holds the column captions and is counted by RowCount, so the six routines are rows
        // 1 to 6 and the result has six entries.
        for (int row = 1; row < Table().RowCount(); ++row)
            kinds.push_back(Cell(KindColumn, row));
        return kinds;
    }
};

TEST_F(SeveralRows, AKindKeyMarksEverySelectedRowAsOneUndoStep)
{
    SelectRowsTwoToFour();
    QTest::keyClick(form.Procs, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Procedure", "Procedure", "Procedure", "", ""}));
    EXPECT_EQ(form.Procs->model()->index(2, 0).data().toString(), "Procedure");

    QTest::keyClick(form.Procs, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "(Ignore)", "(Ignore)", "(Ignore)", "", ""}));
    // One undo takes all three rows back to Procedure, and a second one empties them. The action
    // is then disabled, so the two keys made exactly two steps, not six.
    form.UndoChange->trigger();
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Procedure", "Procedure", "Procedure", "", ""}));
    form.UndoChange->trigger();
    EXPECT_EQ(KindsNow(), std::vector<std::string>(6, ""));
    EXPECT_FALSE(form.UndoChange->isEnabled());
    form.RedoChange->trigger();
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Procedure", "Procedure", "Procedure", "", ""}));
}

TEST_F(SeveralRows, EachKindHasItsKeyShownInTheMenu)
{
    const std::vector<std::pair<Qt::Key, std::string>> keys = {
        {Qt::Key_1, "Function"}, {Qt::Key_2, "Procedure"}, {Qt::Key_3, "Comment"}, {Qt::Key_4, "(Ignore)"}};
    for (const auto& [key, kind] : keys) {
        // A plain press first drops any selection, so the key marks row 5 alone.
        Press(Qt::LeftButton, CellCentre(3, 5));
        QTest::keyClick(form.Procs, key, Qt::ControlModifier);
        EXPECT_EQ(Cell(0, 5), kind);
    }
    EXPECT_EQ(form.Function1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    EXPECT_EQ(form.Ignore1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));
}

TEST_F(SeveralRows, TheMenuKeyAndShiftF10OpenTheMenuAtTheCurrentRowForTheSelection)
{
    SelectRowsTwoToFour();
    const QPoint kindCell = form.Procs->viewport()->mapToGlobal(CellCentre(0, 4));
    const std::optional<QPoint> byMenuKey = KeyAnsweringMenu(form.Procs, Qt::Key_Menu, Qt::NoModifier, "Comment");
    ASSERT_TRUE(byMenuKey.has_value());
    EXPECT_EQ(*byMenuKey, kindCell);
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Comment", "Comment", "Comment", "", ""}));

    // The rows are still selected after the first menu, so the second one replaces the kind in the
    // same three.
    const std::optional<QPoint> byShiftF10 = KeyAnsweringMenu(form.Procs, Qt::Key_F10, Qt::ShiftModifier, "Function");
    ASSERT_TRUE(byShiftF10.has_value());
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Function", "Function", "Function", "", ""}));
    // Six cells were written in two steps, one for each menu choice.
    EXPECT_EQ(form.Changes->count(), 2);
}

TEST_F(SeveralRows, ARightPressInsideTheSelectionMarksItAllAndOutsideOnlyItsRow)
{
    SelectRowsTwoToFour();
    ASSERT_TRUE(Press(Qt::RightButton, CellCentre(0, 3), "Comment").menuOpened);
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Comment", "Comment", "Comment", "", ""}));
    // The press keeps the selection but moves the current cell from row 4 to the pressed row 3.
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 3));

    // Row 6 is outside the selection, so it alone is marked and rows 2 to 4 keep their kind.
    ASSERT_TRUE(Press(Qt::RightButton, CellCentre(0, 6), "Function").menuOpened);
    EXPECT_EQ(KindsNow(), (std::vector<std::string>{"", "Comment", "Comment", "Comment", "", "Function"}));
}

}  // namespace
}  // namespace vintrel::test
