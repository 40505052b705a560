// The window's commands: one handler a user action.
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QUndoStack>

#include "generator/unit_generator.h"
#include "header/import_header.h"
#include "naming/identifier_plan.h"
#include "platform/atomic_write.h"
#include "reader/read_unit.h"
#include "ui/busy_cursor.h"
#include "ui/cell_changes.h"
#include "ui/form1.h"
#include "ui/pane_text.h"
#include "ui/path_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"
#include "ui/unit_pane.h"

namespace vintrel::ui {

void TForm1::FormCreate()
{
    model_->FormCreate();
}

void TForm1::OpenChosenFile(QString (UserPrompts::*choose)(), void (TForm1::*open)(const QString&))
{
    RunCommand([this, choose, open] {
        const QString path = (prompts_.get()->*choose)();
        if (!path.isEmpty())
            (this->*open)(path);
    });
}

void TForm1::FileOpenClick()
{
    OpenChosenFile(&UserPrompts::ChooseDllToOpen, &TForm1::LoadDllFile);
}

void TForm1::LoadDllFile(const QString& path)
{
    const BusyCursor busy;
    // The steps on the undo stack name rows of the table that Open replaces.
    Changes->clear();
    const ProcsModel::ResetScope reset(*model_);
    LoadDLL(workspace_, PathBytes(path), *this);
}

void TForm1::ProcsMouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/, const QPoint& position)
{
    // Presses on the header row go to the header widget and never get here.
    const QModelIndex pressed = Procs->indexAt(position);
    if (!pressed.isValid())
        return;
    const DeclarationTable& table = workspace_.Procs;
    Procs->setCurrentIndex(model_->IndexOfCell(pressed.column(), table.CurrentRow()));
    Procs->setCurrentIndex(model_->IndexOfCell(table.CurrentCol(), ProcsModel::TableRow(pressed)));
    if (pressed.column() != KindColumn)
        return;
    ProcFuncMenu->exec(Procs->viewport()->mapToGlobal(position));
}

bool TForm1::ProcsSelectCell(int col, int row)
{
    return workspace_.Procs.SelectCell(col, row);
}

void TForm1::SetFuncType(QAction* sender)
{
    const DeclarationTable& table = workspace_.Procs;
    const int row = table.CurrentRow();
    std::string before = table.Cell(KindColumn, row);
    model_->SetFuncType(BytesFromText(sender->text()));
    RecordChanges({{KindColumn, row, std::move(before), table.Cell(KindColumn, row)}}, QStringLiteral("Kind"));
}

void TForm1::SetSourceClick()
{
    RunCommand([this] {
        const BusyCursor busy;
        SourcePanel->show();
        FileSave->setEnabled(true);
        UnitNotes notes;
        Source->SetBytes(GenerateUnit(workspace_, CheckedOptions(), &notes));
        const std::string importedAtStart = ImportedAtStartNote(notes);
        if (!importedAtStart.empty())
            prompts_->ShowNotice(TextFromBytes(importedAtStart + "."));
    });
}

void TForm1::FileSaveClick()
{
    RunCommand([this] {
        // Free Pascal finds a unit only in the file named like it.
        const QString path = prompts_->ChooseUnitToSave(PathText(UnitIdentifier(workspace_)));
        if (path.isEmpty())
            return;
        WriteFileAtomically(PathBytes(path), Source->Bytes());
        prompts_->ShowInformation(QStringLiteral("Unit saved as ") + QFileInfo(path).absoluteFilePath());
    });
}

void TForm1::UseExternalClick()
{
    RunCommand([this] { UseIndex->setEnabled(UseExternal->isChecked()); });
}

void TForm1::GetSourceClick()
{
    OpenChosenFile(&UserPrompts::ChooseUnitToRead, &TForm1::ReadUnitFile);
}

void TForm1::ReadUnitFile(const QString& path)
{
    const UserColumnsSnapshot before(workspace_.Procs);
    // Rows that a failing read changed stay changed, and are one step too.
    const auto record = [&] { RecordChanges(before.ChangesIn(workspace_.Procs), QStringLiteral("Read")); };
    try {
        const ProcsModel::CellsChangedScope changed(*model_);
        ReadUnit(workspace_.Procs, PathBytes(path),
                 [this](const std::string& notice) { prompts_->ShowNotice(TextFromBytes(notice)); });
    } catch (...) {
        record();
        throw;
    }
    record();
}

void TForm1::RecordChanges(std::vector<CellChange> changes, const QString& name)
{
    std::erase_if(changes, [](const CellChange& change) { return change.before == change.after; });
    if (!changes.empty())
        Changes->push(new CellChangesCommand(*model_, std::move(changes), name));
}

void TForm1::ProcsCellEdited(const QModelIndex& cell, const QString& before, const QString& after)
{
    RecordChanges({{cell.column(), ProcsModel::TableRow(cell), BytesFromText(before), BytesFromText(after)}},
                  QStringLiteral("Parameters"));
}

void TForm1::HeaderClick()
{
    OpenChosenFile(&UserPrompts::ChooseHeaderToRead, &TForm1::ChooseOptionsAndReadHeader);
}

void TForm1::ChooseOptionsAndReadHeader(const QString& path)
{
    std::optional<HeaderOptions> options = prompts_->ChooseHeaderOptions(QFileInfo(path).fileName(), headerOptions_);
    if (!options)
        return;
    headerOptions_ = std::move(*options);
    ReadHeaderFile(path);
}

namespace {

// The include folders and macros a header was read with, for the report.
QStringList OptionLines(const HeaderOptions& options)
{
    QStringList folders;
    for (const std::string& folder : options.includeDirs)
        folders << PathText(folder);
    QStringList macros;
    for (const std::string& macro : options.defines)
        macros << QString::fromStdString(macro);
    QStringList lines;
    if (!folders.isEmpty())
        lines << QStringLiteral("Include folders: ") + folders.join(QStringLiteral(", "));
    if (!macros.isEmpty())
        lines << QStringLiteral("Macros: ") + macros.join(QStringLiteral(", "));
    return lines;
}

}  // namespace

// Fills the table from a C header, with the include folders and macros of
// the last one, as one undo step and shows the report in the notice box. A
// header that cannot be parsed changes nothing.
void TForm1::ReadHeaderFile(const QString& path)
{
    const std::string header = PathBytes(path);
    const UserColumnsSnapshot before(workspace_.Procs);
    HeaderReport report;
    {
        // windows.h takes the parser about a second.
        const BusyCursor busy;
        const ProcsModel::CellsChangedScope changed(*model_);
        report = ImportHeader(workspace_, header, headerOptions_);
    }
    RecordChanges(before.ChangesIn(workspace_.Procs), QStringLiteral("Header"));
    const std::vector<std::string> reportLines = ReportLines(FileNamePart(header), report);
    // The first line counts the rows filled; what they were read with follows.
    QStringList lines = {TextFromBytes(reportLines.front())};
    lines << OptionLines(headerOptions_);
    for (auto line = reportLines.begin() + 1; line != reportLines.end(); ++line)
        lines << TextFromBytes(*line);
    prompts_->ShowNotice(lines.join(QLatin1Char('\n')));
}

}  // namespace vintrel::ui
