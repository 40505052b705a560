#include "ui/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>
#include <exception>

#include "ui/elided_label.h"
#include "ui/path_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"
#include "ui/qt_user_prompts.h"
#include "ui/unit_pane.h"

namespace vintrel::ui {

TForm1::TForm1(std::unique_ptr<UserPrompts> prompts, QWidget* parent)
    : QWidget(parent),
      prompts_(prompts ? std::move(prompts) : std::make_unique<QtUserPrompts>(this)),
      model_(new ProcsModel(workspace_, this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vintrel  - 32 bits version"));
    // The restored bounds; the program shows the window maximised.
    move(196, 112);
    resize(737, 463);
    setAcceptDrops(true);
    BuildToolBar();
    BuildMainPanel();
    BuildKindMenu();
    BuildShortcuts();
    SetTabOrder();
    BindEvents();
    FormCreate();
}

TForm1::~TForm1()
{
    // The stack clears itself on its way out, after the buttons are gone.
    disconnect(Changes, nullptr, this, nullptr);
    // The grid and its model read the workspace, which goes before the
    // window's own children would.
    delete Procs;
    delete model_;
}

UnitOptions TForm1::CheckedOptions() const
{
    UnitOptions options{UseExternal->isChecked(), UseIndex->isChecked(), UseStdCall->isChecked(),
                        UseFpcMode->isChecked(), headerOptions_.doc};
    // The identifiers an opened binding file chose for routines.
    if (binding_)
        options.ChosenIdentifiers = binding_->options.ChosenIdentifiers;
    return options;
}

void TForm1::RunCommand(const std::function<void()>& command)
{
    // The editor's text is already in its cell; closing it keeps it from
    // writing over a row that the command changes.
    Procs->CloseCellEditor();
    try {
        command();
    } catch (const std::exception& failure) {
        prompts_->ShowError(QString::fromLocal8Bit(failure.what()) + QLatin1Char('.'));
    }
}

void TForm1::HideSourcePanel()
{
    SourcePanel->hide();
}

void TForm1::EnableControls()
{
    for (QWidget* control : {static_cast<QWidget*>(SetSource), static_cast<QWidget*>(GetSource),
                             static_cast<QWidget*>(OtherMachine),
                             static_cast<QWidget*>(Header),
                             static_cast<QWidget*>(UseExternal), static_cast<QWidget*>(UseIndex),
                             static_cast<QWidget*>(UseStdCall), static_cast<QWidget*>(UseFpcMode)})
        control->setEnabled(true);
    SaveBinding->setEnabled(true);
}

void TForm1::ShowCurrentDLL(const std::string& caption)
{
    CurrentDLL->setText(PathText(caption));
}

void TForm1::ShowMainPanel()
{
    StartHint->hide();
    MainPanel->show();
}

bool TForm1::HasUnsavedWork() const
{
    return !Changes->isClean() || unitUnsaved_ || Source->isModified();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A failed Save keeps the window open, with the work.
    bool mayClose = false;
    RunCommand([this, &mayClose] {
        mayClose = MayLoseUnsavedWork(QStringLiteral("The table or the unit has changes that are not saved.\n"
                                                     "Save them before closing Vintrel?"));
    });
    event->setAccepted(mayClose);
}

}  // namespace vintrel::ui
