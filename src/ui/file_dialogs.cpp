/*
 * Builds the program's file dialogs and decides which chosen files they turn down. Each maker
 * function sets up a CheckedFileDialog with its filter, file mode and suffix and hands it to the
 * caller, who owns it. When the user confirms, accept() passes the chosen path to the dialog's
 * refusal function; a reason in the answer is shown and the dialog stays open, an empty answer
 * lets Qt's own checks go on. KeepNoDialogHistory() has to run before the first dialog is made.
 */
#include "ui/file_dialogs.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <utility>

namespace vintrel::ui {

namespace {

// Where file names are case-sensitive, Free Pascal looks for a unit in a
// lower-case ".pas" file: units are saved so, and either case is listed.
#ifdef Q_OS_WIN
const QString UnitFilter = QStringLiteral("Delphi Unit File (*.PAS)");
const QString UnitSuffix = QStringLiteral("PAS");
#else
// Both cases are listed because the pattern may be matched by case here; the suffix below is
// lower-case for the same reason.
const QString UnitFilter = QStringLiteral("Delphi Unit File (*.pas *.PAS)");
const QString UnitSuffix = QStringLiteral("pas");
#endif

// Read takes any file: Free Pascal's units are ".pp" and ".p" as often as
// ".pas", and declarations may sit in an include file.
const QStringList ReadUnitFilters = {
    QStringLiteral("Pascal Unit Files (*.pas *.pp *.p *.inc *.PAS *.PP *.P *.INC)"),
    QStringLiteral("All Files (*)"),
};

}  // namespace

void KeepNoDialogHistory()
{
    // No folder can be made below a device file, not even by the superuser.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool IsWriteProtected(const QString& path)
{
    const QFileInfo info(path);
    // For a superuser isWritable() is true even on a file of mode 0444; the missing owner bit
    // still makes that file count as protected.
    return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
}

QString RefusalToReadUnit(const QString& path)
{
    const QFileInfo info(path);
    // The file is tested before its folder, so a read-only file in a read-only folder is reported
    // as read-only itself.
    if (IsWriteProtected(info.absoluteFilePath()))
        return QStringLiteral("%1 is read-only.\nChoose another file.").arg(info.fileName());
    // absolutePath() is the folder without the file name: for /work/a.pas it is /work.
    if (IsWriteProtected(info.absolutePath()))
        return QStringLiteral("%1 lies in a write-protected folder.\nChoose another file.").arg(info.fileName());
    return {};
}

QString RefusalToSaveUnit(const QString& path)
{
    const QFileInfo info(path);
    // Only the folder that would hold the file is looked at. An existing file gives no reason
    // here, since replacing it is for the dialog to ask about.
    if (!info.absoluteDir().exists())
        return QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath());
    return {};
}

CheckedFileDialog::CheckedFileDialog(QWidget* parent, const QString& title, const QString& nameFilter,
                                     Refusal refusal)
    : QFileDialog(parent, title, QString(), nameFilter), refusal_(std::move(refusal))
{
    setOption(QFileDialog::DontUseNativeDialog);
    // Windows names match their filter in any case: "*.DLL" finds tools.dll.
    setFilter(filter() & ~QDir::CaseSensitive);
}

void CheckedFileDialog::accept()
{
    // The makers below set modes that choose a single file, so the first path is the whole choice;
    // with nothing chosen it is empty and no refusal is asked for.
    const QString path = selectedFiles().value(0);
    // A folder typed into the name box is entered, not chosen.
    if (refusal_ && !path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString reason = refusal_(path);
        if (!reason.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), reason);
            // Returning without calling the base class leaves the dialog open with the choice
            // still in it.
            return;
        }
    }
    QFileDialog::accept();
}

std::unique_ptr<CheckedFileDialog> MakeOpenDllDialog(QWidget* parent)
{
    auto dialog = std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Open DLL file"),
                                                      QStringLiteral("Windows 32bits DLL (*.DLL)"), nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("DLL"));
    return dialog;
}

std::unique_ptr<CheckedFileDialog> MakeOpenOtherMachineDllDialog(QWidget* parent)
{
    auto dialog = std::make_unique<CheckedFileDialog>(
        parent, QStringLiteral("Open the Same Library's DLL for the Other Machine"),
        QStringLiteral("Windows DLL for win32 or win64 (*.DLL)"), nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("DLL"));
    return dialog;
}

std::unique_ptr<CheckedFileDialog> MakeSaveUnitDialog(QWidget* parent)
{
    auto dialog = std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Save Delphi Unit"), UnitFilter,
                                                      RefusalToSaveUnit);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(UnitSuffix);
    return dialog;
}

std::unique_ptr<CheckedFileDialog> MakeReadUnitDialog(QWidget* parent)
{
    auto dialog = std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Open Delphi Unit"), QString(),
                                                      RefusalToReadUnit);
    // These replace the empty filter given to the constructor, which takes a single text; the
    // first of the list is the one in force at start.
    dialog->setNameFilters(ReadUnitFilters);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<CheckedFileDialog> MakeOpenHeaderDialog(QWidget* parent)
{
    auto dialog = std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Open C Header"),
                                                      QStringLiteral("C Header File (*.h)"), nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

namespace {

const QString BindingFilter = QStringLiteral("Vintrel binding file (*.vintrel)");

}  // namespace

std::unique_ptr<CheckedFileDialog> MakeOpenBindingDialog(QWidget* parent)
{
    auto dialog =
        std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Open Binding File"), BindingFilter, nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<CheckedFileDialog> MakeSaveBindingDialog(QWidget* parent)
{
    // The refusal for units serves here too, because it tests nothing but the folder and its
    // message names no unit.
    auto dialog = std::make_unique<CheckedFileDialog>(parent, QStringLiteral("Save Binding File"), BindingFilter,
                                                      RefusalToSaveUnit);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("vintrel"));
    return dialog;
}

}  // namespace vintrel::ui
