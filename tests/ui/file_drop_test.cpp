/*
 * Sends drag and drop events straight to the window and checks that a dropped file takes the same
 * path as its button: a DLL opens, a unit or a header fills the open table, and a file that cannot
 * be read changes nothing. Each drop goes through one helper that delivers the enter event before
 * the drop event, as a real drag does. Results are read back from the table, the DLL label and the
 * boxes recorded in `prompts`. The last tests cover the command line's file argument and the Ctrl
 * shortcuts, which must do nothing before a DLL is open.
 */
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "form_fixture.h"
#include "ui/command_line.h"
#include "unit_fixtures.h"

namespace vintrel::test {
namespace {

class FileDrop : public FormTest {
protected:
    // Drags `data` over the window and drops it; returns whether the window
    // took the drag.
    bool Drop(const QMimeData& data)
    {
        const QPoint at = form.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the accepted flag can be read on the
        // next line.
        QApplication::sendEvent(&form, &enter);
        // A window that refuses the enter event is never sent a drop in a real drag, so none is
        // sent here either.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // Whatever the window queued while it handled the drop runs here, before the test looks at
        // the result.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    bool DropFile(const QString& path)
    {
        // The events keep only a pointer to this object, so it has to outlive both of them; Drop
        // returns after the second has been delivered.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        return Drop(data);
    }

    std::string UnitFile(const std::string& name)
    {
        // The unit declares the export in row 1, AddNumbers, as a function, so a successful read
        // shows in that row's kind and parameters.
        const std::string file = temp.File(name);
        WriteFileBytes(file, ToolsUnit({{1, "Function", "(a, b: Integer): Integer"}}));
        return file;
    }

    // What the user sees of the window and its table.
    std::vector<std::string> Visible() const
    {
        std::vector<std::string> seen = {form.CurrentDLL->text().toStdString(),
                                         std::to_string(form.MainPanel->isVisible()), PaneBytes()};
        // Exports start at table row 1, so row 0 is left out of the comparison.
        for (int row = 1; row < Table().RowCount(); ++row)
            for (int col = 0; col < ColumnCount; ++col)
                seen.push_back(Cell(col, row));
        return seen;
    }
};

TEST_F(FileDrop, ADroppedDllOpensAsOpenWouldOpenIt)
{
    ASSERT_TRUE(DropFile(ToolsDll()));
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_TRUE(form.MainPanel->isVisible());
    EXPECT_EQ(Cell(NameColumn, 6), "SetMode");
    // The path comes with the drop, so no file dialog may appear on the way.
    EXPECT_EQ(prompts->dialogsShown, 0);
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(FileDrop, ADroppedUnitIsReadWhateverTheCaseOfItsExtension)
{
    OpenTools();
    // Free Pascal's own units are ".pp" or ".p" as often; declarations may
    // sit in an include file.
    for (const std::string name : {"TOOLS.PAS", "tools.pas", "tools.pp", "tools.p", "tools.inc"}) {
        // Row 1 is set back to "(Ignore)" before each drop; otherwise the "Function" left by the
        // previous name would satisfy the check for this one.
        Press(Qt::RightButton, CellCentre(KindColumn, 1), "(Ignore)");
        ASSERT_TRUE(DropFile(QString::fromStdString(UnitFile(name))));
        EXPECT_EQ(Cell(KindColumn, 1), "Function") << name;
        EXPECT_EQ(Cell(ParmsColumn, 1), ReadIntoCopy(Table(), temp.File(name)).Cell(ParmsColumn, 1));
    }
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// The content tells a DLL: every Windows DLL starts with "MZ".
TEST_F(FileDrop, ADllUnderAUnitsNameOpensAsADll)
{
    const std::string disguised = temp.File("Tools.pas");
    std::filesystem::copy_file(ToolsDll().toStdString(), disguised);
    ASSERT_TRUE(DropFile(QString::fromStdString(disguised)));
    // The label shows the name as dropped, while row 6 shows an export read from the DLL inside.
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.pas");
    EXPECT_EQ(Cell(NameColumn, 6), "SetMode");
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(' ').toStdString();
}

TEST_F(FileDrop, ADroppedHeaderFillsTheTableAsHeaderWould)
{
    OpenTools();
    // The capital extension also checks that a header is recognised whatever its case.
    const std::string header = temp.File("TOOLS.H");
    WriteFileBytes(header, "int AddNumbers(int a, int b);\n");
    ASSERT_TRUE(DropFile(QString::fromStdString(header)));
    EXPECT_EQ(Cell(KindColumn, 1), "Function");
    EXPECT_EQ(Cell(ParmsColumn, 1), "(a: LongInt; b: LongInt):LongInt; cdecl;");
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].startsWith("TOOLS.H: 1 of 1 declared exports filled"));
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(FileDrop, AFileThatCannotBeReadShowsTheErrorBoxAndChangesNothing)
{
    OpenTools();
    // A changed kind and a built unit give the window something to lose, so the comparison with
    // `before` covers more than a freshly opened DLL.
    Press(Qt::RightButton, CellCentre(KindColumn, 2), "Comment");
    Click(form.SetSource);
    const std::vector<std::string> before = Visible();
    const QString missing = QString::fromStdString(temp.File("Gone.dll"));
    const QString missingUnit = QString::fromStdString(temp.File("Gone.pas"));

    // Neither file exists, so there is no content to tell a DLL by; one name ends like a DLL and
    // the other like a unit. The error list is emptied each time so that a size of 1 counts this
    // drop alone.
    for (const QString& path : {missing, missingUnit}) {
        prompts->errors.clear();
        DropFile(path);
        ASSERT_EQ(prompts->errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(prompts->errors[0].contains(QStringLiteral("Gone"))) << prompts->errors[0].toStdString();
        EXPECT_TRUE(prompts->errors[0].endsWith('.'));
        EXPECT_EQ(Visible(), before);
    }
}

TEST_F(FileDrop, AFileThatIsNoDllFailsAsOpenFails)
{
    const std::string junk = temp.File("Junk.dll");
    // These 300 bytes do not start with "MZ". No DLL was open before, so the label and the hidden
    // panel must stay as they were at the start.
    WriteFileBytes(junk, std::string(300, 'x'));
    DropFile(QString::fromStdString(junk));
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].endsWith('.'));
    EXPECT_EQ(form.CurrentDLL->text(), "(No DLL)");
    EXPECT_FALSE(form.MainPanel->isVisible());
}

TEST_F(FileDrop, DragsWithoutALocalFileAreNotTaken)
{
    QMimeData text;
    // Text that merely spells a file name is not a file, and a web address below is a URL but not
    // a local one.
    text.setText(QStringLiteral("Tools.dll"));
    EXPECT_FALSE(Drop(text));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/Tools.dll"))});
    EXPECT_FALSE(Drop(remote));
    EXPECT_EQ(form.CurrentDLL->text(), "(No DLL)");
}

TEST_F(FileDrop, TheCommandLineNamesAtMostOneFile)
{
    // The first entry is the program's own name, so a list of one names no file and gives an empty
    // text. After "--" an argument counts as a file even when it starts with a dash.
    EXPECT_EQ(ui::FileFromCommandLine({"vintrel"}), "");
    EXPECT_EQ(ui::FileFromCommandLine({"vintrel", "Tools.dll"}), "Tools.dll");
    EXPECT_EQ(ui::FileFromCommandLine({"vintrel", "--", "-odd.dll"}), "-odd.dll");
}

using Shortcuts = FormTest;

TEST_F(Shortcuts, CtrlOHROpenReadHeaderBuildAndSaveOnlyWhileTheirButtonsAreEnabled)
{
    const auto press = [this](Qt::Key key) {
        QTest::keyClick(&form, key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    // No DLL is open yet, so Save, Build and Header are not available and their keys must not
    // bring up a dialog.
    press(Qt::Key_S);
    press(Qt::Key_B);
    press(Qt::Key_H);
    EXPECT_EQ(prompts->dialogsShown, 0);
    EXPECT_FALSE(form.MainPanel->isVisible());

    prompts->dllToOpen = ToolsDll();
    press(Qt::Key_O);
    EXPECT_EQ(form.CurrentDLL->text(), "Tools.dll");
    // An empty path cancels the dialog, so the count alone shows that the key worked: Open made it
    // 1, Read makes it 2 and Header 3. A cancelled Header goes no further, or its options dialog
    // would make it 4.
    prompts->unitToRead = QString();
    press(Qt::Key_R);
    EXPECT_EQ(prompts->dialogsShown, 2);
    prompts->headerToRead = QString();
    press(Qt::Key_H);
    EXPECT_EQ(prompts->dialogsShown, 3);
    press(Qt::Key_B);
    EXPECT_TRUE(form.SourcePanel->isVisible());
    const std::string file = temp.File("TOOLS.PAS");
    prompts->unitToSave = QString::fromStdString(file);
    press(Qt::Key_S);
    EXPECT_EQ(ReadFileBytes(file), PaneBytes());

    // The keys work from the unit pane too.
    const int dialogs = prompts->dialogsShown;
    // The key now goes to the text widget instead of the form, and must still reach Save. The save
    // is cancelled, so one more dialog is the only trace it leaves.
    form.Source->setFocus();
    prompts->unitToSave = QString();
    QTest::keyClick(form.Source, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts->dialogsShown, dialogs + 1);
}

}  // namespace
}  // namespace vintrel::test
