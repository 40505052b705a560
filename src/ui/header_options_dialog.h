#pragma once

#include <QDialog>
#include <QStringList>

#include "header/header_parser.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vintrel::ui {

// The include folders and the macros of `options` as the window shows them.
QStringList FolderTexts(const std::vector<std::string>& folders);
QStringList MacroTexts(const std::vector<std::string>& macros);

// One machine's own inputs in the dialog, as vintrel-cli's --win32-I,
// --win32-D and --win32-header (or win64's) give them.
struct MachineHeaderFields {
    QPlainTextEdit* IncludeFolders;
    QPlainTextEdit* Macros;
    QLineEdit* Header;
};

// The include folders and macros a header is read with, as vintrel-cli's -I
// and -D give them, and each machine's own beside them: one a line each.
// Blank lines and the spaces around a line count for nothing.
class HeaderOptionsDialog : public QDialog {
    Q_OBJECT

public:
    HeaderOptionsDialog(QWidget* parent, const QString& headerName, const HeaderOptions& options);

    HeaderOptions Options() const;
    // A line for `folder` below the include folders.
    void AppendFolder(const QString& folder);

    QPlainTextEdit* IncludeFolders;
    QPlainTextEdit* Macros;
    // How Build writes the header's comments: plain, Delphi's XML, none.
    QComboBox* Documentation;
    QPlainTextEdit* UsedUnits;  // units Vintrel wrote for base libraries, as --uses gives them
    QPushButton* AddFolder;
    MachineHeaderFields Win32;
    MachineHeaderFields Win64;

private:
    void AddFolderClick();
    QWidget* MachinePage(const QString& machine, const MachineHeaderOptions& options, MachineHeaderFields& fields);
};

}  // namespace vintrel::ui
