/*
 * Checks the dialogs and boxes without showing them: each is made with no parent, its properties
 * are read, and it is destroyed at the end of its scope. The file dialogs and message boxes come
 * from factory functions, tested through tables of cases. The two refusal functions return an
 * empty string to accept a path and a reason to refuse it. The header options dialog is filled
 * from a HeaderOptions, edited through its public fields and read back with Options().
 */
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/run_process.h"
#include "ui/file_dialogs.h"
#include "ui/header_options_dialog.h"
#include "ui/message_boxes.h"

namespace vintrel::test {
namespace {

// One file dialog and what it must look like. The factory hands over ownership, and with a null
// parent the unique_ptr is the only owner. The first field serves only to name the case in a
// failure.
struct DialogCase {
    const char* what;
    std::unique_ptr<ui::CheckedFileDialog> (*make)(QWidget*);
    QString title;
    QString filter;
    QString suffix;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
};

TEST(FileDialogs, TitlesFiltersAndModes)
{
    const std::vector<DialogCase> cases = {
        {"OpenDlg", ui::MakeOpenDllDialog, "Open DLL file", "Windows 32bits DLL (*.DLL)", "DLL",
         QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
        // Free Pascal on Linux finds `uses tools` only in tools.pas.
        {"SaveDlg", ui::MakeSaveUnitDialog, "Save Delphi Unit", "Delphi Unit File (*.pas *.PAS)", "pas",
         QFileDialog::AcceptSave, QFileDialog::AnyFile},
        {"OpenSrc", ui::MakeReadUnitDialog, "Open Delphi Unit", "Delphi Unit File (*.pas *.PAS)", "pas",
         QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
    };
    for (const DialogCase& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.what);
        const auto dialog = dialogCase.make(nullptr);
        EXPECT_EQ(dialog->windowTitle(), dialogCase.title);
        EXPECT_EQ(dialog->nameFilters(), QStringList{dialogCase.filter});
        // Qt adds this suffix to a name typed without one, so saving "tools" gives tools.pas.
        EXPECT_EQ(dialog->defaultSuffix(), dialogCase.suffix);
        EXPECT_EQ(dialog->acceptMode(), dialogCase.acceptMode);
        EXPECT_EQ(dialog->fileMode(), dialogCase.fileMode);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The option is a negative one: while it is off, Qt asks before an existing file is
        // replaced.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Without this flag names match in either case, so the filter *.DLL also lists tools.dll
        // on Linux.
        EXPECT_FALSE(dialog->filter().testFlag(QDir::CaseSensitive));
    }
}

TEST(FileDialogs, ReadRefusesReadOnlyFilesAndWriteProtectedFolders)
{
    TempDir temp;
    const std::string writable = temp.File("OK.PAS");
    const std::string readOnly = temp.File("RO.PAS");
    const std::string lockedFolder = temp.File("locked");
    WriteFileBytes(writable, "");
    WriteFileBytes(readOnly, "");
    ASSERT_EQ(mkdir(lockedFolder.c_str(), 0755), 0);
    const std::string inLockedFolder = lockedFolder + "/IN.PAS";
    // The file must be written before the folder loses its write bit, or an ordinary user could
    // not create it. It stays writable itself, so the refusal below can come only from its folder.
    WriteFileBytes(inLockedFolder, "");
    // Only the bits decide: the superuser could still write both.
    chmod(readOnly.c_str(), 0444);
    chmod(lockedFolder.c_str(), 0555);

    EXPECT_EQ(ui::RefusalToReadUnit(QString::fromStdString(writable)), "");
    EXPECT_TRUE(ui::RefusalToReadUnit(QString::fromStdString(readOnly)).contains("read-only"));
    EXPECT_TRUE(ui::RefusalToReadUnit(QString::fromStdString(inLockedFolder)).contains("write-protected folder"));
    // Gives the write bit back, as files in a folder without it cannot be deleted by an ordinary
    // user. The checks above are EXPECT and not ASSERT, so this line is reached even when one
    // fails.
    chmod(lockedFolder.c_str(), 0755);
}

// The file itself need not exist, only the folder it goes in. The wording of the refusal is left
// open here.
TEST(FileDialogs, SaveNeedsAnExistingFolder)
{
    TempDir temp;
    EXPECT_EQ(ui::RefusalToSaveUnit(QString::fromStdString(temp.File("NEW.PAS"))), "");
    EXPECT_FALSE(ui::RefusalToSaveUnit(QString::fromStdString(temp.File("none/NEW.PAS"))).isEmpty());
}

struct BoxCase {
    const char* what;
    std::unique_ptr<QMessageBox> (*make)(QWidget*, const QString&);
    QString caption;
    QMessageBox::Icon icon;
};

TEST(MessageBoxes, CaptionIconAndOneOkButton)
{
    const std::vector<BoxCase> cases = {
        {"error", ui::MakeErrorBox, "Vintrel", QMessageBox::Critical},
        {"notice", ui::MakeNoticeBox, "Vintrel", QMessageBox::NoIcon},
        {"information", ui::MakeInformationBox, "Information", QMessageBox::Information},
    };
    for (const BoxCase& boxCase : cases) {
        SCOPED_TRACE(boxCase.what);
        // The tags are there on purpose: Qt's automatic format would take them for bold type and
        // hide them, while plain text shows a message, such as one with a file name, as it is.
        const auto box = boxCase.make(nullptr, QStringLiteral("Some text <b>kept</b>"));
        EXPECT_EQ(box->windowTitle(), boxCase.caption);
        EXPECT_EQ(box->icon(), boxCase.icon);
        EXPECT_EQ(box->text(), "Some text <b>kept</b>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons()[0]), QMessageBox::Ok);
        // Enter presses the default button and Escape the escape button, so with both set to OK
        // either key closes the box. The cast brings the QPushButton pointer to the type the
        // button list holds.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->buttons()[0]);
        EXPECT_EQ(box->escapeButton(), box->buttons()[0]);
    }
}

// Entries are split at line ends only, so the folder "/inc/b c" stays one entry despite its space.
TEST(HeaderOptionsDialog, ShowsTheOptionsOneALineAndGivesBackTheLinesTrimmed)
{
    ui::HeaderOptionsDialog dialog(nullptr, QStringLiteral("lib.h"), HeaderOptions{{"/inc/a", "/inc/b c"}, {"UNICODE"}});
    EXPECT_EQ(dialog.windowTitle(), "Read lib.h with");
    EXPECT_EQ(dialog.IncludeFolders->toPlainText(), "/inc/a\n/inc/b c");
    EXPECT_EQ(dialog.Macros->toPlainText(), "UNICODE");
    // Spaces around an entry are cut and blank lines dropped: these four lines give two macros,
    // UNICODE and LEVEL=2.
    dialog.Macros->setPlainText(QStringLiteral("  UNICODE \n\nLEVEL=2\n  "));
    dialog.AppendFolder(QStringLiteral("/inc/d"));
    const HeaderOptions options = dialog.Options();
    EXPECT_EQ(options.includeDirs, (std::vector<std::string>{"/inc/a", "/inc/b c", "/inc/d"}));
    EXPECT_EQ(options.defines, (std::vector<std::string>{"UNICODE", "LEVEL=2"}));
    dialog.IncludeFolders->clear();
    // Lines with nothing but spaces must give an empty list, not a list of empty names.
    dialog.Macros->setPlainText(QStringLiteral("\n \n"));
    EXPECT_TRUE(dialog.Options().includeDirs.empty());
    EXPECT_TRUE(dialog.Options().defines.empty());
}

// Each machine's tab shows and gives back its own folders, macros and header
// and leaves the common ones and the other machine's alone.
TEST(HeaderOptionsDialog, EachMachinesTabGivesBackItsOwnOptions)
{
    HeaderOptions proposed{{"/inc"}, {"COMMON"}};
    proposed.win32 = {{"/sdk/win32"}, {"NARROW"}, "/sdk/win32/lib.h"};
    ui::HeaderOptionsDialog dialog(nullptr, QStringLiteral("lib.h"), proposed);
    EXPECT_EQ(dialog.Win32.IncludeFolders->toPlainText(), "/sdk/win32");
    EXPECT_EQ(dialog.Win32.Macros->toPlainText(), "NARROW");
    EXPECT_EQ(dialog.Win32.Header->text(), "/sdk/win32/lib.h");
    // Nothing was proposed for this machine, so its tab starts empty and does not show the common
    // folder or the other tab's.
    EXPECT_EQ(dialog.Win64.IncludeFolders->toPlainText(), "");
    dialog.Win64.IncludeFolders->setPlainText(QStringLiteral(" /sdk/win64 \n\n/sdk/common64"));
    dialog.Win64.Macros->setPlainText(QStringLiteral("WIDE=1"));
    dialog.Win64.Header->setText(QStringLiteral("  /sdk/win64/lib.h "));
    // Clearing the field removes the machine's own header: it comes back as an empty string, while
    // that tab's folders and macros stay as proposed.
    dialog.Win32.Header->clear();
    const HeaderOptions options = dialog.Options();
    EXPECT_EQ(options.includeDirs, std::vector<std::string>{"/inc"});
    EXPECT_EQ(options.defines, std::vector<std::string>{"COMMON"});
    EXPECT_EQ(options.win32.includeDirs, std::vector<std::string>{"/sdk/win32"});
    EXPECT_EQ(options.win32.defines, std::vector<std::string>{"NARROW"});
    EXPECT_EQ(options.win32.header, "");
    EXPECT_EQ(options.win64.includeDirs, (std::vector<std::string>{"/sdk/win64", "/sdk/common64"}));
    EXPECT_EQ(options.win64.defines, std::vector<std::string>{"WIDE=1"});
    EXPECT_EQ(options.win64.header, "/sdk/win64/lib.h");
}

}  // namespace
}  // namespace vintrel::test
