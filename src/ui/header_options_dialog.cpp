/*
 * Shows the options a header is read with as editable text and reads them back. The constructor
 * fills the fields from a HeaderOptions, with one tab for the inputs common to both machines and
 * one for each machine, and Options builds a new HeaderOptions from whatever the fields hold when
 * it is called. Paths and macros pass through paired helpers, so each list is joined to lines on
 * the way in and split, trimmed and freed of blank lines on the way out.
 */
#include "ui/header_options_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/path_text.h"

namespace vintrel::ui {

namespace {

QPlainTextEdit* MakeListEdit(const QString& name, const QStringList& lines, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(lines.join(QLatin1Char('\n')), parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    // Without wrapping, each row on screen is exactly one entry, however long the path.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next field; otherwise it would put a tab character into the list.
    edit->setTabChangesFocus(true);
    return edit;
}

// The entries of a list field in their order, duplicates included. For example, the text " a ", an
// empty line and "b" give "a" and "b"; an empty field gives an empty list.
QStringList Lines(const QPlainTextEdit& edit)
{
    QStringList lines;
    for (const QString& line : edit.toPlainText().split(QLatin1Char('\n'))) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// Paths go through PathBytes, the file system's encoding, whereas MacroBytes writes UTF-8. The two
// must not be swapped, or names outside ASCII could change.
std::vector<std::string> FolderBytes(const QPlainTextEdit& edit)
{
    std::vector<std::string> folders;
    for (const QString& folder : Lines(edit))
        folders.push_back(PathBytes(folder));
    return folders;
}

std::vector<std::string> MacroBytes(const QPlainTextEdit& edit)
{
    std::vector<std::string> macros;
    for (const QString& macro : Lines(edit))
        macros.push_back(macro.toStdString());
    return macros;
}

// Reads one machine's page, so MachinePage must have set the three pointers first. The values are
// given by position: folders, macros, header. A header field of blanks alone becomes an empty
// path.
MachineHeaderOptions MachineOptionsOf(const MachineHeaderFields& fields)
{
    return {FolderBytes(*fields.IncludeFolders), MacroBytes(*fields.Macros),
            PathBytes(fields.Header->text().trimmed())};
}

}  // namespace

// The inverse of FolderBytes, also used for the used units, since those are paths too.
QStringList FolderTexts(const std::vector<std::string>& folders)
{
    QStringList texts;
    for (const std::string& folder : folders)
        texts << PathText(folder);
    return texts;
}

QStringList MacroTexts(const std::vector<std::string>& macros)
{
    QStringList texts;
    for (const std::string& macro : macros)
        texts << QString::fromStdString(macro);
    return texts;
}

// Every list field exists before the layouts take it in, and both machine pages are built here, so
// Options can be called as soon as the constructor returns. The dialog owns all widgets through
// Qt's parent links; the public pointers are valid only as long as it lives.
HeaderOptionsDialog::HeaderOptionsDialog(QWidget* parent, const QString& headerName, const HeaderOptions& options)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HeaderOptions"));
    setWindowTitle(QStringLiteral("Read %1 with").arg(headerName));
    IncludeFolders = MakeListEdit(QStringLiteral("IncludeFolders"), FolderTexts(options.includeDirs),
                                  QStringLiteral("one folder a line"), this);
    Macros = MakeListEdit(QStringLiteral("Macros"), MacroTexts(options.defines),
                          QStringLiteral("NAME or NAME=VALUE, one a line"), this);
    UsedUnits = MakeListEdit(QStringLiteral("UsedUnits"), FolderTexts(options.usedUnits),
                             QStringLiteral("a unit Vintrel wrote for a base library, one a line"), this);
    AddFolder = new QPushButton(QStringLiteral("Add Folder..."), this);
    AddFolder->setObjectName(QStringLiteral("AddFolder"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise open the folder chooser
    // instead of accepting the dialog.
    AddFolder->setAutoDefault(false);
    connect(AddFolder, &QPushButton::clicked, this, &HeaderOptionsDialog::AddFolderClick);

    Documentation = new QComboBox(this);
    Documentation->setObjectName(QStringLiteral("Documentation"));
    // In DocForm's order.
    Documentation->addItems({QStringLiteral("Plain comments (//)"), QStringLiteral("Delphi's XML documentation (///)"),
                             QStringLiteral("None")});
    // The index is the enum's value, and Options casts it back, so the items and DocForm must
    // change together: the third item, "None", is index 2.
    Documentation->setCurrentIndex(static_cast<int>(options.doc));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* common = new QWidget(this);
    auto* fields = new QFormLayout(common);
    // Adding a field to this form makes `common` its parent, in place of the dialog it was created
    // with.
    fields->addRow(QStringLiteral("Include folders (-I):"), IncludeFolders);
    fields->addRow(QString(), AddFolder);
    fields->addRow(QStringLiteral("Macros (-D):"), Macros);
    fields->addRow(QStringLiteral("Units used (--uses):"), UsedUnits);
    // An SDK's configuration header differs per machine: each parse searches
    // its machine's folders first.
    auto* machines = new QTabWidget(this);
    machines->setObjectName(QStringLiteral("Machines"));
    machines->addTab(common, QStringLiteral("Both machines"));
    // The call also fills Win32 with the page's fields, which MachineOptionsOf reads later.
    machines->addTab(MachinePage(QStringLiteral("win32"), options.win32, Win32), QStringLiteral("Win32"));
    machines->addTab(MachinePage(QStringLiteral("win64"), options.win64, Win64), QStringLiteral("Win64"));
    // How Build writes the comments is the unit's, not a machine's.
    auto* unitFields = new QFormLayout;
    unitFields->addRow(QStringLiteral("Documentation (--doc):"), Documentation);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(machines);
    layout->addLayout(unitFields);
    layout->addWidget(buttons);
}

// Builds one machine's tab and stores its fields in `fields`. `machine` is the lower-case name
// used in the option labels, so "win32" gives "--win32-I".
QWidget* HeaderOptionsDialog::MachinePage(const QString& machine, const MachineHeaderOptions& options,
                                          MachineHeaderFields& fields)
{
    // Any name but "win32" gets the Win64 prefix. The prefix keeps object names apart from the
    // common page's: "Win32Macros" beside "Macros".
    const QString prefix = machine == QLatin1String("win32") ? QStringLiteral("Win32") : QStringLiteral("Win64");
    auto* page = new QWidget(this);
    fields.IncludeFolders = MakeListEdit(prefix + QStringLiteral("IncludeFolders"), FolderTexts(options.includeDirs),
                                         QStringLiteral("searched before the common folders"), page);
    fields.Macros = MakeListEdit(prefix + QStringLiteral("Macros"), MacroTexts(options.defines),
                                 QStringLiteral("NAME or NAME=VALUE, one a line"), page);
    fields.Header = new QLineEdit(PathText(options.header), page);
    fields.Header->setObjectName(prefix + QStringLiteral("Header"));
    fields.Header->setPlaceholderText(QStringLiteral("the header itself, where this machine has its own copy"));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Include folders (--%1-I):").arg(machine), fields.IncludeFolders);
    form->addRow(QStringLiteral("Macros (--%1-D):").arg(machine), fields.Macros);
    form->addRow(QStringLiteral("Header (--%1-header):").arg(machine), fields.Header);
    return page;
}

// Doesn't look at whether the dialog was accepted; the caller has to check that before using the
// result.
HeaderOptions HeaderOptionsDialog::Options() const
{
    HeaderOptions options;
    options.includeDirs = FolderBytes(*IncludeFolders);
    options.defines = MacroBytes(*Macros);
    options.usedUnits = FolderBytes(*UsedUnits);
    options.win32 = MachineOptionsOf(Win32);
    options.win64 = MachineOptionsOf(Win64);
    options.doc = static_cast<DocForm>(Documentation->currentIndex());
    return options;
}

// Rewrites the whole field from its cleaned entries, so blank lines go and the new folder always
// stands on its own line, even if the text ended without a line break. A folder already listed is
// added again. Setting the text also resets the field's undo history.
void HeaderOptionsDialog::AppendFolder(const QString& folder)
{
    const QStringList folders = Lines(*IncludeFolders) << folder;
    IncludeFolders->setPlainText(folders.join(QLatin1Char('\n')));
}

void HeaderOptionsDialog::AddFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Include Folder"), QString(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A cancelled chooser returns an empty string, and the list then stays untouched.
    if (!folder.isEmpty())
        AppendFolder(folder);
}

}  // namespace vintrel::ui
