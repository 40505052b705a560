// The window's commands: one handler a user action.
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QCheckBox>
#include <QFrame>

#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "platform/atomic_write.h"
#include "reader/read_unit.h"
#include "ui/busy_cursor.h"
#include "ui/form1.h"
#include "ui/pane_text.h"
#include "ui/path_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"

namespace vintrel::ui {

void TForm1::FormCreate()
{
    model_->FormCreate();
}

void TForm1::FileOpenClick()
{
    RunCommand([this] {
        const QString path = prompts_->ChooseDllToOpen();
        if (path.isEmpty())
            return;
        const BusyCursor busy;
        const ProcsModel::ResetScope reset(*model_);
        LoadDLL(workspace_, PathBytes(path), *this);
    });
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
    model_->SetFuncType(BytesFromText(sender->text()));
}

void TForm1::SetSourceClick()
{
    RunCommand([this] {
        const BusyCursor busy;
        SourcePanel->show();
        FileSave->setEnabled(true);
        // One replacement of the whole text: the pane lays it out once.
        Source->setPlainText(TextFromBytes(GenerateUnit(workspace_, CheckedOptions())));
    });
}

void TForm1::FileSaveClick()
{
    RunCommand([this] {
        // Free Pascal finds a unit only in the file named like it.
        const QString path = prompts_->ChooseUnitToSave(PathText(UnitIdentifier(workspace_)));
        if (path.isEmpty())
            return;
        WriteFileAtomically(PathBytes(path), PaneBytes(*Source->document()));
        prompts_->ShowInformation(QStringLiteral("Unit saved as ") + QFileInfo(path).absoluteFilePath());
    });
}

void TForm1::UseExternalClick()
{
    RunCommand([this] { UseIndex->setEnabled(UseExternal->isChecked()); });
}

void TForm1::GetSourceClick()
{
    RunCommand([this] {
        const QString path = prompts_->ChooseUnitToRead();
        if (path.isEmpty())
            return;
        const ProcsModel::CellsChangedScope changed(*model_);
        ReadUnit(workspace_.Procs, PathBytes(path),
                 [this](const std::string& notice) { prompts_->ShowNotice(TextFromBytes(notice)); });
    });
}

}  // namespace vintrel::ui
