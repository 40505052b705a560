// The window's commands: one handler a user action.
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QUndoStack>
#include <set>

#include "generator/unit_generator.h"
#include "header_loader/header_loader.h"
#include "naming/identifier_plan.h"
#include "pascal_types/unknown_types.h"
#include "table/other_machine.h"
#include "platform/atomic_write.h"
#include "reader/read_unit.h"
#include "reader/used_unit.h"
#include "table/listed_rows.h"
#include "table/result_types.h"
#include "ui/busy_cursor.h"
#include "ui/cell_changes.h"
#include "ui/header_notice.h"
#include "ui/header_options_dialog.h"
#include "ui/form1.h"
#include "ui/pane_text.h"
#include "ui/path_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"
#include "ui/unit_pane.h"

namespace vintrel::ui {

namespace {

const QString OpenDllFirst =
    QStringLiteral("Open a DLL first: a unit or a C header fills the rows of the names the DLL exports.");

}  // namespace

void TForm1::FormCreate()
{
    model_->FormCreate();
}

// Both the choice and the opening run inside RunCommand(), so a failure in either is shown in the
// error box. An empty path means that the user cancelled.
void TForm1::OpenChosenFile(QString (UserPrompts::*choose)(), void (TForm1::*open)(const QString&))
{
    RunCommand([this, choose, open] {
        // The get() is needed because std::unique_ptr has no operator for pointers to members.
        const QString path = (prompts_.get()->*choose)();
        if (!path.isEmpty())
            (this->*open)(path);
    });
}

void TForm1::FileOpenClick()
{
    OpenChosenFile(&UserPrompts::ChooseDllToOpen, &TForm1::LoadDllFile);
}

// A failed open changes nothing: LoadDLL checks the file before it starts.
void TForm1::LoadDllFile(const QString& path)
{
    // The question comes before anything is loaded; Cancel here, or in the save dialog it may lead
    // to, keeps the present table.
    if (!MayLoseUnsavedWork(QStringLiteral("The table or the unit has changes that are not saved.\n"
                                           "Save them before opening ") + QFileInfo(path).fileName() +
                            QStringLiteral("?")))
        return;
    const BusyCursor busy;
    {
        const ProcsModel::ResetScope reset(*model_);
        // The window passes itself as the steps that LoadDLL() calls back: hiding the unit pane,
        // enabling the controls, showing the caption and the main panel. If it throws, none of the
        // lines below run and the paths still name the DLL before.
        LoadDLL(workspace_, PathBytes(path), *this);
    }
    dllFolder_ = QFileInfo(path).absolutePath();
    // Paths are kept absolute, so that a binding saved later does not depend on the working
    // directory. The second DLL, the sources and the binding belonged to the earlier work and are
    // dropped.
    dllPath_ = PathBytes(QFileInfo(path).absoluteFilePath());
    otherPath_.clear();
    sources_.clear();
    binding_.reset();
    // The steps on the undo stack name rows of the table that Open replaced,
    // and the pane holds the unit of the DLL before.
    Changes->clear();
    Source->SetBytes({});
    // The pane is empty now, so there is nothing to save until the next Build.
    FileSave->setEnabled(false);
    unitUnsaved_ = false;
    if (const std::string none = NoNamesNotice(workspace_); !none.empty())
        prompts_->ShowNotice(TextFromBytes(none + "."));
}

void TForm1::OtherMachineClick()
{
    OpenChosenFile(&UserPrompts::ChooseOtherMachineDll, &TForm1::LoadOtherMachineFile);
}

// The rows become the routines of both DLLs; the notice says what differs.
void TForm1::LoadOtherMachineFile(const QString& path)
{
    const BusyCursor busy;
    {
        const ProcsModel::ResetScope reset(*model_);
        LoadOtherMachineDLL(workspace_, PathBytes(path));
    }
    otherPath_ = PathBytes(QFileInfo(path).absoluteFilePath());
    // The undo steps and the built unit describe the rows from before the second DLL was added, so
    // both go and Save waits for a new Build.
    Changes->clear();
    Source->SetBytes({});
    FileSave->setEnabled(false);
    ShowCurrentDLL(MachinePairCaption(workspace_.Machines));
    prompts_->ShowNotice(TextFromBytes(MachinePairNotice(workspace_)));
}

bool TForm1::DllOpened() const
{
    // isHidden() tells whether the panel itself was hidden, not whether it is on the screen. The
    // answer is therefore right even while the window is not shown yet.
    return !MainPanel->isHidden();
}

void TForm1::ProcsMouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/, const QPoint& position)
{
    // Presses on the header row go to the header widget and never get here.
    const QModelIndex pressed = Procs->indexAt(position);
    // A press on the empty area below the last row hits no cell.
    if (!pressed.isValid())
        return;
    const DeclarationTable& table = workspace_.Procs;
    const int row = ProcsModel::TableRow(pressed);
    // A press inside a selection of several rows moves the current row and
    // keeps the selection, for the kind menu to mark them all.
    if (Procs->InSelectionOfSeveral(pressed)) {
        Procs->selectionModel()->setCurrentIndex(model_->IndexOfCell(table.CurrentCol(), row),
                                                 QItemSelectionModel::NoUpdate);
    } else {
        // The column moves first, within the current row, then the row. From column 1, row 2, a
        // press on column 3, row 5 goes to column 3, row 2 and then to row 5. The second step
        // reads the column back from the table, so the row still moves if the table kept its old
        // column.
        Procs->setCurrentIndex(model_->IndexOfCell(pressed.column(), table.CurrentRow()));
        Procs->setCurrentIndex(model_->IndexOfCell(table.CurrentCol(), row));
    }
    // The other columns are only made current; the menu belongs to the kind column.
    if (pressed.column() != KindColumn)
        return;
    OpenKindMenu(Procs->viewport()->mapToGlobal(position));
}

void TForm1::OpenKindMenu(const QPoint& globalPosition)
{
    ProcFuncMenu->exec(globalPosition);
}

void TForm1::OpenKindMenuAtCurrentRow()
{
    // The key can be pressed before a DLL is open or when it lists no names; there is then no cell
    // to open the menu at.
    if (!Procs->isVisible() || model_->rowCount() == 0)
        return;
    // This does not go through RunCommand(), so the editor is closed here before the menu can
    // change its row.
    Procs->CloseCellEditor();
    // visualRect() answers in the viewport's coordinates, so the centre of the cell is mapped from
    // the viewport and not from the grid.
    const QRect kindCell = Procs->visualRect(model_->IndexOfCell(KindColumn, workspace_.Procs.CurrentRow()));
    OpenKindMenu(Procs->viewport()->mapToGlobal(kindCell.center()));
}

std::vector<int> TForm1::KindRows() const
{
    const int current = workspace_.Procs.CurrentRow();
    const std::set<int> rows = Procs->SelectedRows();
    // With rows 2, 3 and 5 selected, a current row 3 gives all three and a current row 7 gives 7
    // alone. The set hands the rows over in rising order and without duplicates.
    if (!rows.contains(current))
        return {current};
    return {rows.begin(), rows.end()};
}

bool TForm1::ProcsSelectCell(int col, int row)
{
    return workspace_.Procs.SelectCell(col, row);
}

void TForm1::SetFuncType(QAction* sender)
{
    // Called straight from the menu and not through RunCommand(), so an open editor is closed here
    // first.
    Procs->CloseCellEditor();
    // A DLL without names lists no row to give a kind.
    if (model_->rowCount() == 0)
        return;
    const DeclarationTable& table = workspace_.Procs;
    // The text of the menu entry is itself the kind written into the cells, so changing an entry's
    // text changes what the table holds.
    const std::string kind = BytesFromText(sender->text());
    const std::vector<int> rows = KindRows();
    // The old kinds are copied before SetKind() overwrites them; undo could not bring them back
    // otherwise.
    std::vector<CellChange> changes;
    for (const int row : rows)
        changes.push_back({KindColumn, row, table.Cell(KindColumn, row), kind});
    model_->SetKind(rows, kind);
    RecordChanges(std::move(changes), QStringLiteral("Kind"));
}

void TForm1::SetSourceClick()
{
    RunCommand([this] { BuildUnit(); });
}

// Throws on failure and relies on its caller running inside RunCommand(). MayLoseUnsavedWork()
// calls it too, so it must not count on the Build button having been pressed.
void TForm1::BuildUnit()
{
    const BusyCursor busy;
    SourcePanel->show();
    UnitNotes notes;
    // If generating throws, the pane keeps its earlier text and Save its earlier state, as both
    // are changed only from here on.
    Source->SetBytes(GenerateUnit(workspace_, CheckedOptions(), &notes));
    FileSave->setEnabled(true);
    unitUnsaved_ = true;
    // This must follow the unsaved mark above: with a binding that names an output it writes the
    // unit there and clears the mark again. Without one it returns at once and the unit stays
    // unsaved.
    WriteBindingOutput(Source->Bytes());
    // Each note below is empty when it has nothing to tell, and each one that is not opens a
    // notice of its own. They come last, when the unit is already in the pane and in the binding's
    // output.
    if (const std::string none = NoRoutineNotice(workspace_); !none.empty())
        prompts_->ShowNotice(TextFromBytes(none + "."));
    const std::string importedAtStart = ImportedAtStartNote(notes);
    if (!importedAtStart.empty())
        prompts_->ShowNotice(TextFromBytes(importedAtStart + "."));
    if (const std::string leftOut = MacroRoutinesLeftOutNote(notes); !leftOut.empty())
        prompts_->ShowNotice(TextFromBytes(leftOut + "."));
    if (const std::string unknown = UnknownTypesNote(notes.unknownTypes); !unknown.empty())
        prompts_->ShowNotice(TextFromBytes(unknown + "."));
    for (const std::string& note : KindAndResultNotes(workspace_))
        prompts_->ShowNotice(TextFromBytes(note + "."));
}

void TForm1::FileSaveClick()
{
    RunCommand([this] {
        // Ending an edit (Ctrl+S in the cell editor) may have changed the table.
        if (!FileSave->isEnabled()) {
            prompts_->ShowNotice(QStringLiteral("The table changed since the last Build: build the unit again to save it."));
            return;
        }
        SaveUnit();
    });
}

bool TForm1::SaveUnit()
{
    // Free Pascal finds a unit only in the file named like it; the unit goes
    // where the last one went, else beside its DLL.
    const QString folder = lastSaveFolder_.isEmpty() ? dllFolder_ : lastSaveFolder_;
    const QString name = PathText(UnitIdentifier(workspace_));
    // Without a known folder the bare unit name is proposed.
    const QString path = prompts_->ChooseUnitToSave(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
    if (path.isEmpty())
        return false;
    // Kept before the write, so that after a failed one the next Save still proposes the folder
    // the user picked.
    lastSaveFolder_ = QFileInfo(path).absolutePath();
    // The bytes come from the pane, so changes typed there are saved as well. A throw skips the
    // lines below and the work still counts as unsaved.
    WriteFileAtomically(PathBytes(path), Source->Bytes());
    lastSavedUnit_ = PathBytes(QFileInfo(path).absoluteFilePath());
    // These three marks are the ones HasUnsavedWork() tests; all must be cleared, or closing the
    // window would ask about a unit just saved.
    Changes->setClean();
    Source->setModified(false);
    unitUnsaved_ = false;
    prompts_->ShowInformation(QStringLiteral("Unit saved as ") + QFileInfo(path).absoluteFilePath());
    return true;
}

bool TForm1::MayLoseUnsavedWork(const QString& question)
{
    if (!HasUnsavedWork())
        return true;
    switch (prompts_->AskAboutUnsavedWork(question)) {
    case UserPrompts::UnsavedWorkAnswer::Save:
        // A table changed since the last Build is saved as the unit it builds now.
        if (!FileSave->isEnabled())
            BuildUnit();
        // A cancelled save dialog gives false, which stops the command that asked. A failed write
        // throws instead and ends that command through its RunCommand().
        return SaveUnit();
    case UserPrompts::UnsavedWorkAnswer::Discard:
        return true;
    case UserPrompts::UnsavedWorkAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::UseExternalClick()
{
    // The index box is only disabled, not unticked, so its tick is still there when the external
    // option is chosen again.
    RunCommand([this] { UseIndex->setEnabled(UseExternal->isChecked()); });
}

void TForm1::PaneOutOfDate()
{
    FileSave->setEnabled(false);
}

void TForm1::GetSourceClick()
{
    OpenChosenFile(&UserPrompts::ChooseUnitToRead, &TForm1::ReadUnitFile);
}

void TForm1::ReadUnitFile(const QString& path)
{
    // Reading fills rows that exist already and needs the names of an open DLL.
    if (!DllOpened()) {
        prompts_->ShowNotice(OpenDllFirst);
        return;
    }
    // The snapshot must be taken before the read, since undo gets its old texts from comparing it
    // with the table afterwards.
    const UserColumnsSnapshot before(workspace_.Procs);
    HeaderBindings bindingsBefore = workspace_.Bindings;
    // Rows that a failing read changed stay changed, and are one step too.
    const auto record = [&] { RecordChanges(before.ChangesIn(workspace_.Procs), QStringLiteral("Read")); };
    UnitReadReport report;
    try {
        // The scope sits inside the try block, so it has ended before record() runs in the handler
        // below and before any step is pushed.
        const ProcsModel::CellsChangedScope changed(*model_);
        report = ReadUnit(workspace_, PathBytes(path),
                          [this](const std::string& notice) { prompts_->ShowNotice(TextFromBytes(notice)); });
    } catch (...) {
        record();
        throw;
    }
    // The file joins the sources before the step is recorded, because the undo command made there
    // is given the list with the new entry in it. The false marks a unit, as opposed to a header.
    sources_.push_back({false, PathBytes(QFileInfo(path).absoluteFilePath())});
    // A unit with no such sections changes cells alone; otherwise the step must also carry the
    // header declarations from before the read.
    if (report.sections.Empty())
        RecordRead(before.ChangesIn(workspace_.Procs));
    else
        RecordHeaderFill(before.ChangesIn(workspace_.Procs), std::move(bindingsBefore), QStringLiteral("Read"));
    if (const std::string unfound = ReadNotice(report); !unfound.empty())
        prompts_->ShowNotice(TextFromBytes(unfound));
}

void TForm1::RecordChanges(std::vector<CellChange> changes, const QString& name)
{
    // Cells that already held the new text are dropped: marking three rows of which one has that
    // kind gives a step of two changes, and marking rows that all have it gives no step.
    std::erase_if(changes, [](const CellChange& change) { return change.before == change.after; });
    // QUndoStack::push() runs the command's redo() at once, at a time when the cells already hold
    // their new texts.
    if (!changes.empty())
        Changes->push(new CellChangesCommand(*model_, std::move(changes), name));
}

void TForm1::RecordRead(std::vector<CellChange> changes)
{
    std::erase_if(changes, [](const CellChange& change) { return change.before == change.after; });
    // A read that changed no cell adds no undo step, though its file stays among the sources.
    if (changes.empty())
        return;
    // The parent command makes one step of its children. It owns them, so the two created below
    // need no pointer kept; redo runs them in this order and undo in reverse.
    auto* step = new QUndoCommand(QStringLiteral("Read"));
    new CellChangesCommand(*model_, std::move(changes), step->text(), step);
    new SourceReadCommand(sources_, step);
    Changes->push(step);
}

void TForm1::RecordHeaderFill(std::vector<CellChange> changes, HeaderBindings bindingsBefore, const QString& name)
{
    // Unlike a Read of plain rows, a fill can matter without changing a cell: declarations held
    // before or after it are enough for a step.
    if (changes.empty() && bindingsBefore.Empty() && workspace_.Bindings.Empty())
        return;
    auto* step = new QUndoCommand(name);
    new CellChangesCommand(*model_, std::move(changes), step->text(), step);
    new BindingsCommand(workspace_.Bindings, std::move(bindingsBefore), step);
    // This is the last child, so undo deals with the source entry first, then the declarations,
    // then the cells.
    new SourceReadCommand(sources_, step);
    Changes->push(step);
}

void TForm1::ProcsCellEdited(const QModelIndex& cell, const QString& before, const QString& after)
{
    // The edit is already in the cell when it arrives here. An edit that ended with the text it
    // began with leaves no step, as RecordChanges() drops it.
    RecordChanges({{cell.column(), ProcsModel::TableRow(cell), BytesFromText(before), BytesFromText(after)}},
                  QStringLiteral("Parameters"));
}

void TForm1::HeaderClick()
{
    OpenChosenFile(&UserPrompts::ChooseHeaderToRead, &TForm1::ChooseOptionsAndReadHeader);
}

void TForm1::ChooseOptionsAndReadHeader(const QString& path)
{
    // The options of the last header are offered as the starting point; no value in the answer
    // means that the user cancelled.
    std::optional<HeaderOptions> options = prompts_->ChooseHeaderOptions(QFileInfo(path).fileName(), headerOptions_);
    if (!options)
        return;
    // Kept before the header is read, so if the reading fails the next attempt offers the same
    // folders and macros again.
    headerOptions_ = std::move(*options);
    ReadHeaderFile(path);
}

namespace {

// The include folders and macros a header was read with, for the report.
void AddOptionLines(QStringList& lines, const QString& machine, const std::vector<std::string>& includeDirs,
                    const std::vector<std::string>& defines)
{
    // An empty list adds no line. The machine's text goes in front with its own space, as in
    // "Win32 Include folders: ", and is empty for the options shared by both machines.
    const QStringList folders = FolderTexts(includeDirs);
    const QStringList macros = MacroTexts(defines);
    if (!folders.isEmpty())
        lines << machine + QStringLiteral("Include folders: ") + folders.join(QStringLiteral(", "));
    if (!macros.isEmpty())
        lines << machine + QStringLiteral("Macros: ") + macros.join(QStringLiteral(", "));
}

QStringList OptionLines(const HeaderOptions& options)
{
    QStringList lines;
    AddOptionLines(lines, QString(), options.includeDirs, options.defines);
    // The shared options come first, then those of each machine. The pairs hold pointers, so the
    // options are not copied.
    for (const auto& [machine, own] : {std::pair{QStringLiteral("Win32 "), &options.win32},
                                       std::pair{QStringLiteral("Win64 "), &options.win64}}) {
        if (!own->header.empty())
            lines << machine + QStringLiteral("header: ") + PathText(own->header);
        AddOptionLines(lines, machine, own->includeDirs, own->defines);
    }
    if (const QStringList units = FolderTexts(options.usedUnits); !units.isEmpty())
        lines << QStringLiteral("Units used: ") + units.join(QStringLiteral(", "));
    return lines;
}

}  // namespace

// Fills the table from a C header, with the include folders and macros of
// the last one, as one undo step and shows the report in the notice box. A
// header that cannot be parsed changes nothing.
void TForm1::ReadHeaderFile(const QString& path)
{
    if (!DllOpened()) {
        prompts_->ShowNotice(OpenDllFirst);
        return;
    }
    // Everything that undo or a failed parse has to restore is copied before the first change: the
    // user's columns and the declarations.
    const std::string header = PathBytes(path);
    const UserColumnsSnapshot before(workspace_.Procs);
    HeaderBindings bindingsBefore = workspace_.Bindings;
    // The parser is loaded before anything is changed, so if loading throws, the table is
    // untouched.
    const HeaderModule& parser = LoadHeaderModule();
    HeaderReport report;
    {
        // windows.h takes the parser about a second.
        const BusyCursor busy;
        const ProcsModel::CellsChangedScope changed(*model_);
        // The units are put into the declarations ahead of the import, which is why the copy in
        // bindingsBefore had to be taken earlier.
        UseUnits(workspace_.Bindings, headerOptions_.usedUnits);
        try {
            report = parser.ImportHeader(workspace_, header, headerOptions_);
        } catch (...) {
            workspace_.Bindings = bindingsBefore;  // nothing changes when the header cannot be parsed
            throw;
        }
    }
    // Reached only after a successful import, so a header that failed never joins the sources. The
    // true marks a header, and the entry must be there before RecordHeaderFill() builds its undo
    // step.
    sources_.push_back({true, header});
    RecordHeaderFill(before.ChangesIn(workspace_.Procs), std::move(bindingsBefore));
    const HeaderNotice notice = HeaderReportNotice(parser, FileNamePart(header), report, OptionLines(headerOptions_));
    // The block above has ended by now, so the notice opens without the busy cursor and with the
    // grid's changes announced.
    prompts_->ShowNotice(notice.summary, notice.details);
}

}  // namespace vintrel::ui
