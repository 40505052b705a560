/*
 * Puts the window's questions to the user in modal dialogs and returns the outcome as plain
 * values, with an empty path or nullopt for a cancel. The file choosers share RunFileDialog, which
 * also moves the process's current folder, so a confirmed file decides where a later dialog
 * without a path of its own starts. Choosers for the main DLL, a unit to read, a header and a
 * binding to open also pass their result through RememberIfChosen.
 */
#include "ui/qt_user_prompts.h"

#include <QDir>
#include <QFileInfo>

#include "ui/file_dialogs.h"
#include "ui/header_options_dialog.h"
#include "ui/message_boxes.h"

namespace vintrel::ui {

namespace {

// Starts the dialog at `proposed` (a path, a bare name or nothing), in the
// process's current folder unless the path names its own. A confirmed file
// makes its folder the current one.
QString RunFileDialog(QFileDialog& dialog, const QString& proposed)
{
    // A relative proposal is resolved against the current folder: with C:/work current, "a.pas"
    // starts in C:/work with a.pas filled in, while "D:/lib/a.dll" starts in D:/lib.
    const QFileInfo start(QDir::current(), proposed);
    dialog.setDirectory(proposed.isEmpty() ? QDir::currentPath() : start.absolutePath());
    if (!proposed.isEmpty())
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen;
}

QString RememberIfChosen(QString& last, const QString& chosen)
{
    // A cancel arrives as an empty path and must not wipe the remembered file.
    if (!chosen.isEmpty())
        last = chosen;
    return chosen;
}

}  // namespace

QString QtUserPrompts::ChooseDllToOpen()
{
    return RememberIfChosen(lastDll_, RunFileDialog(*MakeOpenDllDialog(parent_), lastDll_));
}

QString QtUserPrompts::ChooseOtherMachineDll()
{
    // The open DLL's name would propose the file already open.
    const QString folder = lastDll_.isEmpty() ? QString() : QFileInfo(lastDll_).absolutePath() + QLatin1Char('/');
    // The slash at the end makes RunFileDialog take all of the text as a folder: "C:/dlls/" starts
    // in C:/dlls, but "C:/dlls" would start in C:/ with dlls as the file name. The choice is not
    // stored in lastDll_, which stays the main DLL's.
    return RunFileDialog(*MakeOpenOtherMachineDllDialog(parent_), folder);
}

QString QtUserPrompts::ChooseUnitToSave(const QString& proposedName)
{
    return RunFileDialog(*MakeSaveUnitDialog(parent_), proposedName);
}

QString QtUserPrompts::ChooseUnitToRead()
{
    return RememberIfChosen(lastUnitRead_, RunFileDialog(*MakeReadUnitDialog(parent_), lastUnitRead_));
}

QString QtUserPrompts::ChooseHeaderToRead()
{
    return RememberIfChosen(lastHeader_, RunFileDialog(*MakeOpenHeaderDialog(parent_), lastHeader_));
}

QString QtUserPrompts::ChooseBindingToOpen()
{
    return RememberIfChosen(lastBinding_, RunFileDialog(*MakeOpenBindingDialog(parent_), lastBinding_));
}

QString QtUserPrompts::ChooseBindingToSave(const QString& proposedName)
{
    return RunFileDialog(*MakeSaveBindingDialog(parent_), proposedName);
}

std::optional<HeaderOptions> QtUserPrompts::ChooseHeaderOptions(const QString& headerName,
                                                                 const HeaderOptions& proposed)
{
    HeaderOptionsDialog dialog(parent_, headerName, proposed);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}

void QtUserPrompts::ShowError(const QString& text)
{
    MakeErrorBox(parent_, text)->exec();
}

void QtUserPrompts::ShowNotice(const QString& text, const QString& details)
{
    // Held in a variable because the details have to be set between making the box and showing it.
    const std::unique_ptr<QMessageBox> box = MakeNoticeBox(parent_, text);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->exec();
}

void QtUserPrompts::ShowInformation(const QString& text)
{
    MakeInformationBox(parent_, text)->exec();
}

UserPrompts::UnsavedWorkAnswer QtUserPrompts::AskAboutUnsavedWork(const QString& question)
{
    // A result other than Save or Discard counts as Cancel, so leaving the box another way is not
    // taken as consent to drop the work.
    switch (MakeUnsavedWorkBox(parent_, question)->exec()) {
    case QMessageBox::Save:
        return UnsavedWorkAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedWorkAnswer::Discard;
    default:
        return UnsavedWorkAnswer::Cancel;
    }
}

}  // namespace vintrel::ui
