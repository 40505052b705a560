#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "binding/binding.h"
#include "generator/unit_options.h"
#include "header/header_parser.h"
#include "table/load_dll.h"
#include "table/name_search.h"
#include "table/workspace.h"
#include "ui/user_prompts.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QUndoStack;

namespace vintrel::ui {

struct CellChange;
class ElidedLabel;
class FindBar;
class ProcsGrid;
class ProcsModel;
class UnitPane;

// The main window: the tool bar, the table and the unit pane. It owns the
// workspace that the commands work on; every command is one handler below.
class TForm1 : public QWidget, private LoadDLLWindowSteps {
    Q_OBJECT

public:
    // Without `prompts` the window asks the user through real dialogs.
    explicit TForm1(std::unique_ptr<UserPrompts> prompts = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    const Workspace& CurrentWorkspace() const { return workspace_; }
    UnitOptions CheckedOptions() const;

    // The components, named as the window's resource names them.
    QFrame* Panel2;
    // The File menu's button: binding files, what a unit is made from.
    QToolButton* FileMenuButton;
    QMenu* FileMenu;
    QAction* OpenBinding;
    QAction* SaveBinding;
    ElidedLabel* CurrentDLL;
    QToolButton* FileOpen;
    // The same library's DLL for the other Windows machine, beside the open one.
    QToolButton* OtherMachine;
    QToolButton* FileSave;
    QToolButton* GetSource;
    QToolButton* Header;
    QToolButton* SetSource;
    QCheckBox* UseExternal;
    QCheckBox* UseIndex;
    QCheckBox* UseStdCall;
    QCheckBox* UseFpcMode;
    // What to do first, in the room the working area takes once a DLL is open.
    QLabel* StartHint;
    QFrame* MainPanel;
    // Sizes the table's area against the unit pane's.
    QSplitter* Splitter1;
    QFrame* Panel4;
    QLabel* Label1;
    ProcsGrid* Procs;
    FindBar* Find;
    QFrame* SourcePanel;
    QLabel* Label4;
    UnitPane* Source;
    QMenu* ProcFuncMenu;
    QAction* Function1;
    QAction* Procedure1;
    QAction* N1;
    QAction* Comment1;
    QAction* Ignore1;
    // The Menu key and Shift+F10 open the kind menu at the current row.
    QAction* KindMenuKey;

    // Undo and redo of the table's kind and parameter texts.
    QUndoStack* Changes;
    QAction* UndoChange;
    QAction* RedoChange;

public slots:
    void FormCreate();
    void FileOpenClick();
    void OtherMachineClick();
    void ProcsMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& position);
    bool ProcsSelectCell(int col, int row);
    void SetFuncType(QAction* sender);
    void SetSourceClick();
    void FileSaveClick();
    void UseExternalClick();
    void GetSourceClick();
    void HeaderClick();
    void OpenBindingClick();
    void SaveBindingClick();

    // A file dropped on the window or named on the command line: a file that
    // starts as a DLL does is opened as one; else a unit (".pas", ".pp", ".p",
    // ".inc") or a C header (".h") is read, any other file opened as a DLL
    // (which says why it is none). A file that cannot be read is refused in
    // the error box before anything changes.
    void OpenFile(const QString& path);

    void FindTextEdited();
    void FindNext();
    void FindPrevious();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Unsaved work is lost only when the user says so.
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs `open` on the file the user picks with `choose`; a cancelled
    // dialog does nothing.
    void OpenChosenFile(QString (UserPrompts::*choose)(), void (TForm1::*open)(const QString&));
    // Open and Read of a file already chosen.
    void LoadDllFile(const QString& path);
    void LoadOtherMachineFile(const QString& path);
    void ReadUnitFile(const QString& path);
    void ReadHeaderFile(const QString& path);
    // Makes the workspace a binding file gives, as vintrel-cli build does;
    // a file that cannot be read or applied changes nothing.
    void OpenBindingFile(const QString& path);
    void ShowWorkspaceOfBinding(Workspace made, const Binding& binding);
    // The binding of the window's work: its DLLs, units read, headers and
    // options, and the table's own choices as routine overrides.
    Binding BindingOfWork(const std::string& bindingFile) const;
    // With a binding open, Build writes its output and says what changed.
    void WriteBindingOutput(const std::string& unit);
    // Header's file, read after the user confirms its include folders and macros.
    void ChooseOptionsAndReadHeader(const QString& path);
    void FindFrom(int row, SearchDirection direction);
    // Whether a DLL's names fill the table: Read and Header need them.
    bool DllOpened() const;
    // The rows a kind goes to: the selected ones when the current row is
    // among them, else the current row.
    std::vector<int> KindRows() const;
    void OpenKindMenu(const QPoint& globalPosition);
    void OpenKindMenuAtCurrentRow();
    // Save writes only what Build would write now: a change of the table or
    // of an option disables it until the next Build.
    void PaneOutOfDate();
    // Table changes since the last Save or Open, or a unit built or typed and not saved.
    bool HasUnsavedWork() const;
    // Asks before a command loses unsaved work: true when there is none, or
    // the user saved it or let it go; false for Cancel or a cancelled Save.
    bool MayLoseUnsavedWork(const QString& question);
    // Build and Save without their buttons' checks; true when the unit was saved.
    void BuildUnit();
    bool SaveUnit();
    // One undo step for the changes a command made, unless there are none.
    void RecordChanges(std::vector<CellChange> changes, const QString& name);
    // A successful Read's cell changes and its unit among the sources, one step.
    void RecordRead(std::vector<CellChange> changes);
    // A header fill's (or a Read's) cell changes, the header's declarations
    // and the file among the sources, one step named `name`.
    void RecordHeaderFill(std::vector<CellChange> changes, HeaderBindings bindingsBefore,
                          const QString& name = QStringLiteral("Header"));
    void ProcsCellEdited(const QModelIndex& cell, const QString& before, const QString& after);

    void BuildToolBar();
    void BuildShortcuts();
    void BuildMainPanel();
    void BuildKindMenu();
    void SetTabOrder();
    void BindEvents();

    // Closes an open cell editor, runs the command and shows its failure in
    // the error box.
    void RunCommand(const std::function<void()>& command);

    // The window's steps of LoadDLL.
    void HideSourcePanel() override;
    void EnableControls() override;
    void ShowCurrentDLL(const std::string& caption) override;
    void ShowMainPanel() override;

    Workspace workspace_;
    // The include folders and macros of the last header, for the next one
    // (asked for again by Header, taken as they are for a dropped header).
    HeaderOptions headerOptions_;
    std::unique_ptr<UserPrompts> prompts_;
    ProcsModel* model_;
    // A Build since the last Save or Open.
    bool unitUnsaved_ = false;
    // Where Save proposes the unit: the folder of the last save, else the DLL's.
    QString lastSaveFolder_;
    QString dllFolder_;
    // What a binding file saved now would name: the DLLs opened, the units
    // read and headers in their order, the unit saved last.
    std::string dllPath_;
    std::string otherPath_;
    std::vector<UnitSource> sources_;
    std::string lastSavedUnit_;
    // The binding file opened or saved last: Build writes its output, and
    // its keys the window has no control for (export lists, chosen names,
    // parameter modes) are saved again.
    std::optional<Binding> binding_;
};

}  // namespace vintrel::ui
