// The File menu's binding files: the window's work recorded as what its
// unit is made from, and the work made again from such a file.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QToolButton>
#include <QUndoStack>
#include <filesystem>

#include "binding/binding_file.h"
#include "binding/binding_paths.h"
#include "binding/change_report.h"
#include "binding/work_overrides.h"
#include "naming/identifier_plan.h"
#include "platform/atomic_write.h"
#include "table/other_machine.h"
#include "ui/binding_options.h"
#include "ui/busy_cursor.h"
#include "ui/form1.h"
#include "ui/pane_text.h"
#include "ui/path_text.h"
#include "ui/procs_model.h"
#include "ui/unit_pane.h"

namespace vintrel::ui {

namespace {

// Joins the lines with a line break between them and none at the end: "a" and "b" give "a\nb", and
// an empty list gives an empty text.
QString Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return TextFromBytes(text);
}

}  // namespace

void TForm1::OpenBindingClick()
{
    // OpenChosenFile() works inside RunCommand(), so what OpenBindingFile() throws ends in the
    // error box.
    OpenChosenFile(&UserPrompts::ChooseBindingToOpen, &TForm1::OpenBindingFile);
}

void TForm1::OpenBindingFile(const QString& path)
{
    if (!MayLoseUnsavedWork(QStringLiteral("The table or the unit has changes that are not saved.\n"
                                           "Save them before opening ") + QFileInfo(path).fileName() +
                            QStringLiteral("?")))
        return;
    const BusyCursor busy;
    // Reading the file and making the workspace both happen aside, in locals. The window is
    // touched first in ShowWorkspaceOfBinding(), so a throw before that leaves the present work as
    // it was.
    const Binding binding = ReadBindingFile(PathBytes(path));
    // As vintrel-cli build: the file's choices for routines that the unit
    // made before declared and no export is now are stale, not wrong.
    std::vector<std::string> gone;
    // Before the first Build there is no output to compare with, and the list of stale names stays
    // empty.
    if (!binding.output.empty() && std::filesystem::exists(binding.output))
        gone = ReadOldUnit(binding.output, binding).read.unfound;
    std::vector<std::string> notices;
    Workspace made = MakeWorkspace(binding, WindowHeaderImport(notices),
                                   [&notices](const std::string& notice) { notices.push_back(notice); }, gone);
    ShowWorkspaceOfBinding(std::move(made), binding);
    // Notices are collected while the workspace is made and shown together, once the window shows
    // the new table.
    if (!notices.empty())
        prompts_->ShowNotice(Lines(notices));
}

void TForm1::ShowWorkspaceOfBinding(Workspace made, const Binding& binding)
{
    {
        // The inner block ends the reset as soon as the workspace has been replaced, before the
        // steps below use the new table.
        const ProcsModel::ResetScope reset(*model_);
        workspace_ = std::move(made);
    }
    HideSourcePanel();
    EnableControls();
    ShowCurrentDLL(binding.other.empty() ? workspace_.CurrentDLL : MachinePairCaption(workspace_.Machines));
    ShowMainPanel();
    UseExternal->setChecked(binding.options.UseExternal);
    UseIndex->setChecked(binding.options.UseIndex);
    // This has to follow EnableControls(), which enables every option box: the index option can be
    // used only together with the external one.
    UseIndex->setEnabled(binding.options.UseExternal);
    UseStdCall->setChecked(binding.options.UseStdCall);
    UseFpcMode->setChecked(binding.options.UseFpcMode);
    headerOptions_ = HeaderOptionsOfBinding(binding);
    dllPath_ = binding.dll;
    otherPath_ = binding.other;
    sources_ = binding.sources;
    binding_ = binding;
    dllFolder_ = QFileInfo(PathText(binding.dll)).absolutePath();
    // The undo steps belong to the table just replaced. The pane is emptied too, and Save stays
    // off until a Build fills it.
    Changes->clear();
    Source->SetBytes({});
    FileSave->setEnabled(false);
    unitUnsaved_ = false;
}

void TForm1::SaveBindingClick()
{
    RunCommand([this] {
        const QString folder = lastSaveFolder_.isEmpty() ? dllFolder_ : lastSaveFolder_;
        // An open binding file is proposed again under its own name; otherwise the name is made
        // from the unit's identifier, in the folder Save would use.
        const QString proposed = binding_ ? PathText(binding_->file)
                                          : folder + QLatin1Char('/') + PathText(UnitIdentifier(workspace_)) +
                                                QLatin1String(BindingFileExtension);
        const QString path = prompts_->ChooseBindingToSave(proposed);
        if (path.isEmpty())
            return;
        const BusyCursor busy;
        const std::string file = PathBytes(path);
        Binding binding = BindingOfWork(file);
        // Two copies are kept: the one written gets paths relative to the binding file, while the
        // window goes on with the paths as they were.
        Binding written = binding;
        MakePathsRelativeTo(written, file);
        WriteFileAtomically(file, BindingFileText(written, file));
        // Reached only when the write did not throw, so a failed save leaves the binding that was
        // open in force.
        binding_ = std::move(binding);
        prompts_->ShowInformation(QStringLiteral("Binding saved as ") + QFileInfo(path).absoluteFilePath());
    });
}

Binding TForm1::BindingOfWork(const std::string& bindingFile) const
{
    // The namespace is needed: inside the class the plain name would find this method, not the
    // free function.
    Binding binding = vintrel::BindingOfWork(binding_, bindingFile, workspace_, dllPath_, otherPath_, sources_);
    PutHeaderOptions(binding, headerOptions_);
    // The options go in before the overrides are worked out, because OverridesOfWork() is handed
    // the binding as filled so far.
    binding.options = CheckedOptions();
    // An output named by the open binding is kept; the unit saved last stands in only where none
    // is named.
    if (binding.output.empty())
        binding.output = lastSavedUnit_;
    // The header import needs a place for its lines; they are dropped here, as saving a binding
    // reports nothing about headers.
    std::vector<std::string> reportLines;
    binding.routines = OverridesOfWork(binding, workspace_.Procs, WindowHeaderImport(reportLines));
    return binding;
}

void TForm1::WriteBindingOutput(const std::string& unit)
{
    if (!binding_ || binding_->output.empty())
        return;
    const std::string& output = binding_->output;
    std::vector<std::string> changes;
    if (std::filesystem::exists(output)) {
        // The old unit is compared using the DLLs open now, which may differ from those the
        // binding file named.
        Binding current = *binding_;
        current.dll = dllPath_;
        current.other = otherPath_;
        // The comparison reads the old output, so it must come before the write that replaces it.
        changes = ChangeReportLines(CompareWithOldUnit(ReadOldUnit(output, current), workspace_, current));
    }
    WriteFileAtomically(output, unit);
    // Writing the output counts as a save: the three marks that HasUnsavedWork() looks at are
    // cleared, but only after the write succeeded.
    Changes->setClean();
    Source->setModified(false);
    unitUnsaved_ = false;
    if (!changes.empty())
        prompts_->ShowNotice(TextFromBytes("What the DLLs and headers changed in " + FileNamePart(output) + ":\n") +
                             Lines(changes));
    prompts_->ShowInformation(QStringLiteral("Unit saved as ") + PathText(output));
}

}  // namespace vintrel::ui
