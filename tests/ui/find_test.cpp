/*
 * Drives the find bar with key presses and checks which table row becomes current. The fixture
 * opens Tools.dll and presses Ctrl+F, so its tests start with the bar open. Later keys go to
 * whichever widget has the focus, so they also depend on the focus being where a user would expect
 * it. The last test calls the name search directly, with Latin-1 bytes.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "form_fixture.h"
#include "table/name_search.h"

namespace vintrel::test {
namespace {

class FindBar : public FormTest {
protected:
    FindBar()
    {
        OpenTools();
        form.Procs->setFocus();
        QTest::keyClick(form.Procs, Qt::Key_F, Qt::ControlModifier);
    }

    void Search(const QString& text)
    {
        // The text is typed letter by letter, so the bar also meets each shorter text on the way
        // to the full one.
        form.Find->Field->clear();
        QTest::keyClicks(form.Find->Field, text);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    int CurrentRow() const { return CurrentCell().second; }
    QString Outcome() const { return form.Find->Outcome->text(); }
};

TEST_F(FindBar, CtrlFOpensTheBarReadyForTyping)
{
    EXPECT_TRUE(form.Find->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.Find->Field);
}

// This test builds its own form because the FindBar fixture would already have opened a DLL.
TEST(FindBarBeforeOpen, CtrlFDoesNothingWhileThereIsNoTable)
{
    ui::TForm1 form(std::make_unique<FakePrompts>());
    form.show();
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(form.Find->isHidden());
}

TEST_F(FindBar, TypingGoesToTheFirstNameHoldingTheTextWithCaseIgnored)
{
    for (const QString& text : {QStringLiteral("tool"), QStringLiteral("TOOL"), QStringLiteral("oPeNt")}) {
        SCOPED_TRACE(text.toStdString());
        // Starting on row 6, below the matches, shows that typing finds the first match in the
        // table and not just the next one down. The press is in column 1, yet the match makes the
        // parameters cell current.
        Press(Qt::LeftButton, CellCentre(1, 6));
        form.Find->Open();
        Search(text);
        EXPECT_EQ(CurrentRow(), text == "oPeNt" ? 4 : 2);
        EXPECT_EQ(GridCurrentCell(), CurrentCell());
        EXPECT_EQ(CurrentCell().first, ParmsColumn);
        EXPECT_EQ(Outcome(), "");
    }
}

TEST_F(FindBar, EnterAndF3GoToTheNextMatchShiftF3BackGoingRoundAtTheEnds)
{
    Search(QStringLiteral("tool"));  // CloseTool, OpenTool, ResetTool: rows 2, 4, 5
    // From row 2 the steps visit 4, 5, 2, 5 and 4. The flag marks the two that pass an end of the
    // table, and only those leave a text in the bar.
    const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, int, bool>> steps = {
        {Qt::Key_Return, Qt::NoModifier, 4, false}, {Qt::Key_F3, Qt::NoModifier, 5, false},
        {Qt::Key_F3, Qt::NoModifier, 2, true},      {Qt::Key_F3, Qt::ShiftModifier, 5, true},
        {Qt::Key_F3, Qt::ShiftModifier, 4, false},
    };
    for (const auto& [key, modifiers, row, wentRound] : steps) {
        Key(key, modifiers);
        EXPECT_EQ(CurrentRow(), row);
        EXPECT_EQ(Outcome().isEmpty(), !wentRound) << Outcome().toStdString();
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(FindBar, NoMatchSaysSoAndLeavesTheCurrentCell)
{
    Search(QStringLiteral("Mode"));
    ASSERT_EQ(CurrentRow(), 6);
    Search(QStringLiteral("Model"));
    EXPECT_EQ(CurrentRow(), 6);
    EXPECT_EQ(Outcome(), "No match");
    Key(Qt::Key_F3);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(CurrentRow(), 6);
    // Emptying the field is not a failed search: the "No match" text goes away and row 6 stays
    // current.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    ASSERT_EQ(form.Find->Text(), "");
    EXPECT_EQ(CurrentRow(), 6);
    EXPECT_EQ(Outcome(), "");
}

TEST_F(FindBar, EscapeClosesTheBarAndTheGridTakesTheKeysAgain)
{
    Search(QStringLiteral("reset"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.Find->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.Procs);
    Type("x");
    EXPECT_EQ(Cell(ParmsColumn, 5), "x");
    // The last text is still there for F3.
    Key(Qt::Key_F3);
    // ResetTool is the only name holding "reset", so the search comes back to row 5.
    EXPECT_EQ(CurrentRow(), 5);
}

TEST(NameSearch, LatinOneLettersMatchTheirCapitals)
{
    DeclarationTable table;
    table.SetRowCount(4);
    // The literals are split because "e" and "E" are hex digits and would otherwise be read as
    // part of the escape. \xfc and \xdc are one letter in two cases. \xf7 and \xd7 lie the same
    // distance apart but are signs, not letters, so they must not match each other.
    table.SetCell(NameColumn, 1, "Gr\xfc\xdf" "e");
    table.SetCell(NameColumn, 2, "GR\xdc\xdf" "E");
    table.SetCell(NameColumn, 3, "Gr\xf7" "e");
    EXPECT_EQ(FindNameContaining(table, "\xdc\xdf", 1, SearchDirection::Forward), 1);
    // The starting row itself is searched first; the next line goes backward from row 1 and comes
    // round to row 3.
    EXPECT_EQ(FindNameContaining(table, "r\xfc", 2, SearchDirection::Forward), 2);
    EXPECT_EQ(FindNameContaining(table, "R\xf7", 1, SearchDirection::Backward), 3);
    EXPECT_EQ(FindNameContaining(table, "\xd7", 1, SearchDirection::Forward), -1);
    EXPECT_EQ(FindNameContaining(table, "", 1, SearchDirection::Forward), -1);
}

}  // namespace
}  // namespace vintrel::test
