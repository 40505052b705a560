#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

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

TEST_F(OpenCommand, NonPeFileShowsTheFailureWithAFullStopOverTheResetTable)
{
    OpenTools();
    Click(form.SetSource);
    const std::string junk = temp.File("Junk.dll");
    WriteFileBytes(junk, std::string(300, 'x'));
    std::string libraryMessage;
    try {
        Workspace scratch;
        LoadDLL(scratch, junk);
    } catch (const Exception& failure) {
        libraryMessage = failure.what();
    }
    ASSERT_EQ(libraryMessage, "Not a MZ file");

    OpenDll(QString::fromStdString(junk));

    EXPECT_EQ(prompts->errors, QStringList{"Not a MZ file."});
    EXPECT_EQ(form.CurrentDLL->text(), "Junk.dll");
    EXPECT_EQ(form.CurrentWorkspace().DLLName, "Junk");
    ExpectWorkingState(form);
    EXPECT_TRUE(form.FileSave->isEnabled());
    EXPECT_EQ(form.Procs->model()->rowCount(), 1);
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(form.CurrentWorkspace().ProcCount, 0);
    EXPECT_EQ(GridCurrentCell(), std::make_pair(3, 1));

    // The user can open another file at once.
    OpenTools();
    EXPECT_EQ(form.Procs->model()->rowCount(), ToolsNames.size());
}

TEST_F(OpenCommand, CancelledDialogChangesNothing)
{
    OpenDll(QString());
    EXPECT_EQ(prompts->dialogsShown, 1);
    EXPECT_FALSE(form.MainPanel->isVisible());
    EXPECT_FALSE(form.SetSource->isEnabled());
    EXPECT_EQ(form.CurrentDLL->text(), "(No DLL)");
}

TEST_F(OpenCommand, SecondOpenHidesThePaneAndKeepsSaveAndParameterTexts)
{
    OpenTools();
    Press(Qt::LeftButton, CellCentre(3, 4));
    Type("(x: Byte)");
    Click(form.SetSource);
    ASSERT_TRUE(form.SourcePanel->isVisible());

    OpenTools();

    EXPECT_FALSE(form.SourcePanel->isVisible());
    EXPECT_TRUE(form.FileSave->isEnabled());
    EXPECT_EQ(Cell(3, 4), "(x: Byte)");
    EXPECT_EQ(form.Procs->model()->index(3, 3).data().toString(), "(x: Byte)");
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

}  // namespace
}  // namespace vintrel::test
