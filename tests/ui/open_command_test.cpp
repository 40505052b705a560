#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>

#include "form_fixture.h"
#include "core/exception.h"
#include "table/load_dll.h"
#include "ui/procs_grid.h"

namespace vintrel::test {
namespace {

using OpenCommand = FormTest;

void ExpectWorkingState(const ui::TForm1& form)
{
    EXPECT_TRUE(form.MainPanel->isVisible());
    EXPECT_FALSE(form.SourcePanel->isVisible());
    for (QWidget* control : {static_cast<QWidget*>(form.SetSource), static_cast<QWidget*>(form.GetSource),
                             static_cast<QWidget*>(form.Header), static_cast<QWidget*>(form.UseExternal),
                             static_cast<QWidget*>(form.UseIndex), static_cast<QWidget*>(form.UseStdCall),
                             static_cast<QWidget*>(form.UseFpcMode)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(OpenCommand, ListsTheExportsOfARealDll)
{
    OpenTools();

    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_EQ(form.CurrentWorkspace().DLLName, "Tools");
    ExpectWorkingState(form);
    EXPECT_FALSE(form.FileSave->isEnabled());
    ASSERT_EQ(form.Procs->model()->rowCount(), ToolsNames.size());
    for (int row = 1; row <= ToolsNames.size(); ++row) {
        EXPECT_EQ(form.Procs->model()->index(row - 1, 1).data().toString(), ToolsNames[row - 1]);
        EXPECT_EQ(form.Procs->model()->index(row - 1, 0).data().toString(), "");
    }
    const QStringList header = {"Proc/Func", "Name", "Index", "Parms"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(form.Procs->model()->headerData(column, Qt::Horizontal).toString(), header[column]);
    EXPECT_EQ(CurrentCell(), std::make_pair(3, 1));
    EXPECT_EQ(GridCurrentCell(), std::make_pair(3, 1));
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// A header or a text file picked by mistake: the box names the file's fault,
// and the table, caption, options, pane and undo history stay as they were.
TEST_F(OpenCommand, AFailedOpenChangesNothing)
{
    OpenTools();
    Press(Qt::LeftButton, CellCentre(3, 2));
    Type("(x: Byte)");
    Press(Qt::RightButton, CellCentre(0, 2), "Function");
    Click(form.UseStdCall);
    Click(form.SetSource);
    const std::string built = PaneBytes();
    const std::string junk = temp.File("Junk.dll");
    WriteFileBytes(junk, std::string(300, 'x'));
    std::string libraryMessage;
    try {
        Workspace scratch;
        LoadDLL(scratch, junk);
    } catch (const Exception& failure) {
        libraryMessage = failure.what();
    }
    ASSERT_EQ(libraryMessage, "Junk.dll is not a DLL: Not a MZ file");
    std::vector<std::string> cells;
    for (int row = 0; row <= ToolsNames.size(); ++row)
        for (int col = 0; col < 4; ++col)
            cells.push_back(Cell(col, row));

    OpenDll(QString::fromStdString(junk));

    EXPECT_EQ(prompts->errors, QStringList{"Junk.dll is not a DLL: Not a MZ file."});
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_EQ(form.CurrentWorkspace().DLLName, "Tools");
    std::vector<std::string> after;
    for (int row = 0; row <= ToolsNames.size(); ++row)
        for (int col = 0; col < 4; ++col)
            after.push_back(Cell(col, row));
    EXPECT_EQ(after, cells);
    EXPECT_EQ(form.Procs->model()->rowCount(), ToolsNames.size());
    EXPECT_TRUE(form.UseStdCall->isChecked());
    EXPECT_TRUE(form.SourcePanel->isVisible());
    EXPECT_EQ(PaneBytes(), built);
    EXPECT_TRUE(form.FileSave->isEnabled());
    EXPECT_EQ(form.Changes->count(), 2);
    form.UndoChange->trigger();
    EXPECT_EQ(Cell(0, 2), "");
}

TEST_F(OpenCommand, CancelledDialogChangesNothing)
{
    OpenDll(QString());
    EXPECT_EQ(prompts->dialogsShown, 1);
    EXPECT_FALSE(form.MainPanel->isVisible());
    EXPECT_FALSE(form.SetSource->isEnabled());
    EXPECT_EQ(form.CurrentDLL->text(), "(No DLL)");
}

// Save waits for a Build of the newly opened DLL: the pane is emptied. The
// same DLL again (a rebuilt one) keeps each row's kind and text, so Build
// writes the unit it wrote before.
TEST_F(OpenCommand, SecondOpenHidesAndEmptiesThePaneDisablesSaveAndKeepsKindsAndParameterTextsByName)
{
    OpenTools();
    Press(Qt::LeftButton, CellCentre(3, 4));
    Type("(x: Byte)");
    Press(Qt::RightButton, CellCentre(0, 4), "Procedure");
    Click(form.SetSource);
    ASSERT_TRUE(form.SourcePanel->isVisible());
    const std::string built = PaneBytes();

    OpenTools();

    EXPECT_FALSE(form.SourcePanel->isVisible());
    EXPECT_FALSE(form.FileSave->isEnabled());
    EXPECT_EQ(PaneBytes(), "");
    EXPECT_EQ(Cell(3, 4), "(x: Byte)");
    EXPECT_EQ(Cell(0, 4), "Procedure");
    EXPECT_EQ(form.Procs->model()->index(3, 3).data().toString(), "(x: Byte)");
    EXPECT_EQ(form.Procs->model()->index(3, 0).data().toString(), "Procedure");
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes(), built);
}

// Another DLL never shows the lists typed for the one before.
TEST_F(OpenCommand, AnotherDllStartsWithEmptyParameterTexts)
{
    OpenTools();
    Press(Qt::LeftButton, CellCentre(3, 1));
    Type("(adler: Cardinal)");
    OpenDll(QStringLiteral(UI_FIXTURES "/Other.dll"));
    ASSERT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(' ').toStdString();
    ASSERT_GT(form.Procs->model()->rowCount(), 0);
    for (int row = 1; row <= form.Procs->model()->rowCount(); ++row)
        EXPECT_EQ(Cell(3, row), "") << row;

    OpenTools();
    EXPECT_EQ(Cell(3, 1), "");
}

TEST_F(OpenCommand, ExternalOptionRulesTheIndexOption)
{
    OpenTools();
    Click(form.UseIndex);
    Click(form.UseExternal);
    EXPECT_FALSE(form.UseExternal->isChecked());
    EXPECT_FALSE(form.UseIndex->isEnabled());
    EXPECT_TRUE(form.UseIndex->isChecked());

    // An open enables Index whatever the state of External.
    OpenTools();
    EXPECT_TRUE(form.UseIndex->isEnabled());

    Click(form.UseExternal);
    EXPECT_TRUE(form.UseIndex->isEnabled());
    EXPECT_TRUE(form.UseIndex->isChecked());
    Click(form.UseExternal);
    EXPECT_FALSE(form.UseIndex->isEnabled());
}

// Other Machine opens the pair's win64 DLL beside the win32 one: the rows are
// routines by C name, each name's tooltip tells both machines' exports, the
// notice says what differs, and Open of a DLL drops the other one again.
TEST_F(OpenCommand, OtherMachineShowsBothDLLsRoutines)
{
    const QString fixtures = QStringLiteral(UI_FIXTURES);
    OpenDll(fixtures + "/win32/Pair.dll");
    EXPECT_TRUE(form.OtherMachine->isEnabled());
    prompts->dllToOpen = fixtures + "/win64/Pair.dll";
    Click(form.OtherMachine);

    EXPECT_EQ(form.CurrentDLL->text(), "Pair.dll (Win32) + Pair.dll (Win64)");
    const QAbstractItemModel& model = *form.Procs->model();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(1, 1).data().toString(), "PairAdd");
    // PairAdd is the win32 DLL's entry 1 and the win64 DLL's entry 0, base 1.
    EXPECT_EQ(model.index(1, 1).data(Qt::ToolTipRole).toString(), "Win32: PairAdd@8, ordinal 2\nWin64: PairAdd, ordinal 1");
    EXPECT_EQ(model.index(4, 1).data(Qt::ToolTipRole).toString(), "Win32: not exported\nWin64: PairWide, ordinal 5");
    // The grid shows the model's tooltip, not only cut text.
    EXPECT_EQ(form.Procs->TooltipText(model.index(1, 1)), "Win32: PairAdd@8, ordinal 2\nWin64: PairAdd, ordinal 1");
    EXPECT_EQ(form.Procs->TooltipText(model.index(1, 3)), "");
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_EQ(prompts->notices.front(),
              "5 routines in Pair.dll (Win32) and Pair.dll (Win64): 3 exported under different names, 2 at different "
              "ordinals.\nOnly the Win64 DLL exports PairWide.");

    OpenDll(fixtures + "/win32/Pair.dll");
    EXPECT_EQ(form.CurrentDLL->text(), "Pair.dll");
    EXPECT_EQ(model.index(1, 1).data().toString(), "PairAdd@8");
    EXPECT_FALSE(model.index(1, 1).data(Qt::ToolTipRole).isValid());
}

}  // namespace
}  // namespace vintrel::test
