#include "ui/header_options_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/path_text.h"

namespace vintrel::ui {

namespace {

QPlainTextEdit* MakeListEdit(const QString& name, const QStringList& lines, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(lines.join(QLatin1Char('\n')), parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    return edit;
}

QStringList Lines(const QPlainTextEdit& edit)
{
    QStringList lines;
    for (const QString& line : edit.toPlainText().split(QLatin1Char('\n'))) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

}  // namespace

QStringList FolderTexts(const HeaderOptions& options)
{
    QStringList folders;
    for (const std::string& folder : options.includeDirs)
        folders << PathText(folder);
    return folders;
}

QStringList MacroTexts(const HeaderOptions& options)
{
    QStringList macros;
    for (const std::string& macro : options.defines)
        macros << QString::fromStdString(macro);
    return macros;
}

QStringList UsedUnitTexts(const HeaderOptions& options)
{
    QStringList units;
    for (const std::string& unit : options.usedUnits)
        units << PathText(unit);
    return units;
}

HeaderOptionsDialog::HeaderOptionsDialog(QWidget* parent, const QString& headerName, const HeaderOptions& options)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HeaderOptions"));
    setWindowTitle(QStringLiteral("Read %1 with").arg(headerName));
    IncludeFolders =
        MakeListEdit(QStringLiteral("IncludeFolders"), FolderTexts(options), QStringLiteral("one folder a line"), this);
    Macros = MakeListEdit(QStringLiteral("Macros"), MacroTexts(options), QStringLiteral("NAME or NAME=VALUE, one a line"),
                          this);
    UsedUnits = MakeListEdit(QStringLiteral("UsedUnits"), UsedUnitTexts(options),
                             QStringLiteral("a unit Vintrel wrote for a base library, one a line"), this);
    AddFolder = new QPushButton(QStringLiteral("Add Folder..."), this);
    AddFolder->setObjectName(QStringLiteral("AddFolder"));
    AddFolder->setAutoDefault(false);
    connect(AddFolder, &QPushButton::clicked, this, &HeaderOptionsDialog::AddFolderClick);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Include folders (-I):"), IncludeFolders);
    fields->addRow(QString(), AddFolder);
    fields->addRow(QStringLiteral("Macros (-D):"), Macros);
    fields->addRow(QStringLiteral("Units used (--uses):"), UsedUnits);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

HeaderOptions HeaderOptionsDialog::Options() const
{
    HeaderOptions options;
    for (const QString& folder : Lines(*IncludeFolders))
        options.includeDirs.push_back(PathBytes(folder));
    for (const QString& macro : Lines(*Macros))
        options.defines.push_back(macro.toStdString());
    for (const QString& unit : Lines(*UsedUnits))
        options.usedUnits.push_back(PathBytes(unit));
    return options;
}

void HeaderOptionsDialog::AppendFolder(const QString& folder)
{
    const QStringList folders = Lines(*IncludeFolders) << folder;
    IncludeFolders->setPlainText(folders.join(QLatin1Char('\n')));
}

void HeaderOptionsDialog::AddFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Include Folder"), QString(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        AppendFolder(folder);
}

}  // namespace vintrel::ui
