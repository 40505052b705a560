// What a user could lose or be misled by: unsaved work at close, typed pane
// text at the next Build, a file that lists no names, a Build with no routine.
#include <QCloseEvent>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "form_fixture.h"
#include "typing.h"

namespace vintrel::test {
namespace {

using UnsavedWork = FormTest;

// Whether the window would close now, asking as it does when the user closes it.
bool Closes(ui::TForm1& form)
{
    QCloseEvent close;
    QApplication::sendEvent(&form, &close);
    return close.isAccepted();
}

using Answer = ui::UserPrompts::UnsavedWorkAnswer;

TEST_F(UnsavedWork, ClosingAsksOnlyWhileTheTableOrTheUnitHasUnsavedChanges)
{
    prompts->unsavedWorkAnswer = Answer::Cancel;
    EXPECT_TRUE(Closes(form));
    OpenTools();
    EXPECT_TRUE(Closes(form));
    EXPECT_TRUE(prompts->questions.isEmpty());

    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    EXPECT_FALSE(Closes(form));
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].contains("not saved")) << prompts->questions[0].toStdString();
    prompts->unsavedWorkAnswer = Answer::Discard;
    EXPECT_TRUE(Closes(form));
    prompts->unsavedWorkAnswer = Answer::Cancel;

    Click(form.SetSource);
    prompts->unitToSave = QString::fromStdString(temp.File("tools.pas"));
    Click(form.FileSave);
    ASSERT_EQ(prompts->informations.size(), 1);
    EXPECT_TRUE(Closes(form));

    // Typing in the saved unit, and a Build not saved, are work too.
    form.Source->setFocus();
    QTest::keyClick(form.Source, Qt::Key_End, Qt::ControlModifier);
    TypeCharacters(form.Source, "{ mine }");
    EXPECT_FALSE(Closes(form));
    Click(form.FileSave);
    EXPECT_TRUE(Closes(form));
    Click(form.SetSource);
    EXPECT_FALSE(Closes(form));
}

// Save in the question saves the unit, built first when the table changed
// since the last Build; a cancelled Save dialog keeps the window open.
TEST_F(UnsavedWork, ClosingWithSaveWritesTheUnitTheTableBuildsFirst)
{
    OpenTools();
    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    prompts->unsavedWorkAnswer = Answer::Save;
    prompts->unitToSave.clear();
    EXPECT_FALSE(Closes(form));
    EXPECT_TRUE(prompts->informations.isEmpty());

    const QString saved = QString::fromStdString(temp.File("tools.pas"));
    prompts->unitToSave = saved;
    EXPECT_TRUE(Closes(form));
    ASSERT_EQ(prompts->informations.size(), 1);
    EXPECT_EQ(ReadFileBytes(saved.toStdString()), PaneBytes());
    EXPECT_NE(PaneBytes().find("Procedure AddNumbers"), std::string::npos) << PaneBytes();
    EXPECT_TRUE(Closes(form));
}

// Open of another DLL asks as closing does: Cancel keeps the table, its undo
// steps and the unit; Discard opens; Save writes the unit, then opens.
TEST_F(UnsavedWork, OpenWithUnsavedWorkAsksSaveDiscardOrCancel)
{
    const QString other = QStringLiteral(UI_FIXTURES "/Other.dll");
    OpenTools();
    EXPECT_TRUE(prompts->questions.isEmpty());
    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    Click(form.SetSource);
    const std::string built = PaneBytes();

    prompts->unsavedWorkAnswer = Answer::Cancel;
    OpenDll(other);
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].contains("Other.dll")) << prompts->questions[0].toStdString();
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_EQ(Cell(KindColumn, 1), "Procedure");
    EXPECT_EQ(PaneBytes(), built);
    EXPECT_TRUE(form.FileSave->isEnabled());
    EXPECT_TRUE(form.Changes->canUndo());

    prompts->unsavedWorkAnswer = Answer::Save;
    prompts->unitToSave = QString::fromStdString(temp.File("tools.pas"));
    OpenDll(other);
    EXPECT_EQ(ReadFileBytes(temp.File("tools.pas")), built);
    EXPECT_EQ(form.CurrentDLL->text(), "Other.dll");

    // Nothing left to lose: the next Open asks nothing.
    OpenTools();
    EXPECT_EQ(prompts->questions.size(), 2);
    Press(Qt::RightButton, CellCentre(KindColumn, 2), "Function");
    prompts->unsavedWorkAnswer = Answer::Discard;
    OpenDll(other);
    EXPECT_EQ(prompts->questions.size(), 3);
    EXPECT_EQ(form.CurrentDLL->text(), "Other.dll");
}

// The user's typing goes at the next Build as one undo step of the pane.
TEST_F(UnsavedWork, BuildOverTypedPaneTextLeavesAnUndoStepThatBringsItBack)
{
    OpenTools();
    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    Click(form.SetSource);
    const std::string built = PaneBytes();
    form.Source->setFocus();
    QTest::keyClick(form.Source, Qt::Key_End, Qt::ControlModifier);
    TypeCharacters(form.Source, "{ mine }");
    const std::string typed = PaneBytes();
    ASSERT_NE(typed, built);

    Click(form.SetSource);
    EXPECT_EQ(PaneBytes(), built);
    form.Source->setFocus();
    QTest::keyClick(form.Source, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PaneBytes(), typed);
    // The view stays at the unit's start, where the Build left it, though the
    // typing was at the end; the unit is longer than the pane shows.
    ASSERT_GT(form.Source->lines(), form.Source->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    EXPECT_EQ(form.Source->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(form.Source->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 0);
}

// A Build of an untouched pane keeps no history: Ctrl+Z has nothing to undo.
TEST_F(UnsavedWork, BuildOverAnUntouchedPaneLeavesNoUndoStep)
{
    OpenTools();
    Click(form.SetSource);
    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    Click(form.SetSource);
    EXPECT_FALSE(form.Source->isUndoAvailable());
}

// A program (or a DLL) without exported names lists no row: no kind can be
// given to a row that is not there, and the window says why the table is empty.
TEST_F(UnsavedWork, AFileThatExportsNoNamesListsNoRowAndSaysSo)
{
    OpenDll(QStringLiteral(UI_FIXTURES "/Plain.exe"));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(' ').toStdString();
    EXPECT_EQ(prompts->notices, QStringList{"Plain.exe exports no names."});
    EXPECT_EQ(form.Procs->model()->rowCount(), 0);
    form.Procs->setFocus();
    QTest::keyClick(form.Procs, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(form.Procs, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(Cell(KindColumn, 1), "");
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes().find("name ''"), std::string::npos);
}

TEST_F(UnsavedWork, BuildWithNoRoutineRowSaysSo)
{
    OpenTools();
    Press(Qt::RightButton, CellCentre(KindColumn, 2), "Comment");
    Click(form.SetSource);
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].startsWith("No row is a Function or a Procedure"))
        << prompts->notices[0].toStdString();
    EXPECT_TRUE(form.SourcePanel->isVisible());

    // A Procedure: a Function without a result type would be a notice of its own.
    Press(Qt::RightButton, CellCentre(KindColumn, 1), "Procedure");
    Click(form.SetSource);
    EXPECT_EQ(prompts->notices.size(), 1);
}

}  // namespace
}  // namespace vintrel::test
