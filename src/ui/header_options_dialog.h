#pragma once

#include <QDialog>
#include <QStringList>

#include "header/header_parser.h"

class QPlainTextEdit;
class QPushButton;

namespace vintrel::ui {

// The include folders and the macros of `options` as the window shows them.
QStringList FolderTexts(const HeaderOptions& options);
QStringList MacroTexts(const HeaderOptions& options);
QStringList UsedUnitTexts(const HeaderOptions& options);

// The include folders, macros and used units a header is read with, as
// vintrel-cli's -I, -D and --uses give them: one a line each. Blank lines and the spaces around a
// line count for nothing.
class HeaderOptionsDialog : public QDialog {
    Q_OBJECT

public:
    HeaderOptionsDialog(QWidget* parent, const QString& headerName, const HeaderOptions& options);

    HeaderOptions Options() const;
    // A line for `folder` below the include folders.
    void AppendFolder(const QString& folder);

    QPlainTextEdit* IncludeFolders;
    QPlainTextEdit* Macros;
    QPlainTextEdit* UsedUnits;
    QPushButton* AddFolder;

private:
    void AddFolderClick();
};

}  // namespace vintrel::ui
