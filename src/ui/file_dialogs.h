#pragma once

#include <QFileDialog>
#include <functional>
#include <memory>

namespace vintrel::ui {

// Qt's file dialog keeps a history in Qt's own settings file; the program
// writes nothing but units, so those settings are sent where they cannot be
// written. Call once, before the first dialog.
void KeepNoDialogHistory();

// True when the file or folder at `path` must not be written: its owner may
// not write it, or the current user may not. The owner's bit counts on its
// own because the superuser may write anything.
bool IsWriteProtected(const QString& path);

// The reason why `path` cannot be read as a unit, or an empty text.
QString RefusalToReadUnit(const QString& path);
// The reason why a unit cannot be saved at `path`, or an empty text.
QString RefusalToSaveUnit(const QString& path);

// Qt's own file dialog (never the platform's, which matches "*.DLL" by case
// and cannot refuse a read-only file) that refuses a chosen file for which
// `refusal` gives a reason, and stays open.
class CheckedFileDialog : public QFileDialog {
    Q_OBJECT

public:
    using Refusal = std::function<QString(const QString& path)>;

    // An empty `refusal` accepts every file.
    CheckedFileDialog(QWidget* parent, const QString& title, const QString& nameFilter, Refusal refusal);

    void accept() override;

private:
    Refusal refusal_;
};

std::unique_ptr<CheckedFileDialog> MakeOpenDllDialog(QWidget* parent);
// Other Machine's: the same library built for the other of win32 and win64.
std::unique_ptr<CheckedFileDialog> MakeOpenOtherMachineDllDialog(QWidget* parent);
std::unique_ptr<CheckedFileDialog> MakeSaveUnitDialog(QWidget* parent);
std::unique_ptr<CheckedFileDialog> MakeReadUnitDialog(QWidget* parent);
// Headers are only read, often from read-only system folders: none is refused.
std::unique_ptr<CheckedFileDialog> MakeOpenHeaderDialog(QWidget* parent);
// Binding files (".vintrel"): what a unit is made from.
std::unique_ptr<CheckedFileDialog> MakeOpenBindingDialog(QWidget* parent);
std::unique_ptr<CheckedFileDialog> MakeSaveBindingDialog(QWidget* parent);

}  // namespace vintrel::ui
