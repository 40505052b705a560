// Building the window: its components with their places, looks and bindings.
#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "table/kinds.h"
#include "ui/elided_label.h"
#include "ui/find_bar.h"
#include "ui/form1.h"
#include "ui/pane_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"
#include "ui/unit_pane.h"

// The icons are compiled into the window's static library, whose resources
// the linker would otherwise drop.
static void LoadIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace vintrel::ui {

namespace {

// Tool bar icons at the size a desktop tool bar gives them (the window was
// drawn with 16-pixel glyphs); the SVGs scale without blurring. A button
// leaves a 4-pixel frame round its icon, and the bar as much round a button.
constexpr int IconSize = 24;
constexpr int ButtonSize = IconSize + 8;
constexpr int ToolBarHeight = ButtonSize + 8;

// The window was drawn with Windows fonts; fontconfig picks the nearest face
// here, and the style hint keeps it of the same kind.
QFont NearestFont(const QString& family, QFont::StyleHint kind, int pixelSize)
{
    QFont font(family);
    font.setStyleHint(kind);
    font.setPixelSize(pixelSize);
    return font;
}

QFont FixedPitchFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // fontconfig may answer "monospace" with a face that does not declare a
    // fixed pitch; then take the first installed face that does.
    if (!QFontInfo(font).fixedPitch()) {
        const QStringList families = QFontDatabase::families();
        const auto fixed = std::find_if(families.begin(), families.end(),
                                        [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
        if (fixed != families.end())
            font.setFamily(*fixed);
    }
    font.setPixelSize(pixelSize);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QFrame* MakePanel(const QString& name, QFrame::Shadow bevel, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(bevel == QFrame::Plain ? QFrame::NoFrame : (QFrame::Panel | bevel));
    return panel;
}

// A panel's children stacked from the top, inside a 5-pixel border.
QVBoxLayout* StackInside(QFrame* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    return layout;
}

QLabel* MakeCaptionLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = NearestFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11);
    font.setUnderline(true);
    label->setFont(font);
    SetTextColour(label, Qt::blue);
    label->setFixedHeight(20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QToolButton* MakeSpeedButton(const QString& name, const QString& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    button->setIconSize(QSize(IconSize, IconSize));
    button->setToolTip(tip);
    // A speed button never takes the keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* MakeOptionBox(const QString& name, const QString& caption, int width, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->resize(width, 17);
    box->setEnabled(false);
    return box;
}

// Places the tool bar's controls from the left: the buttons of a group side
// by side, the groups and then the option boxes set apart. Returns where the
// last control ends.
int PlaceToolBar(const std::vector<std::vector<QToolButton*>>& groups, const std::vector<QCheckBox*>& options)
{
    // Neighbouring buttons share their edge pixel, as speed buttons do.
    constexpr int buttonStep = ButtonSize - 1;
    constexpr int groupGap = 12;
    constexpr int optionsGap = 40;
    constexpr int optionStep = 80;
    int left = 4;
    for (const std::vector<QToolButton*>& group : groups) {
        for (QToolButton* button : group) {
            button->setGeometry(left, 4, ButtonSize, ButtonSize);
            left += buttonStep;
        }
        left += groupGap;
    }
    left += optionsGap - groupGap;
    int end = left;
    for (QCheckBox* box : options) {
        box->move(left, (ToolBarHeight - box->height()) / 2);
        end = left + box->width();
        left += optionStep;
    }
    return end;
}

// The first screen's words: what to do to begin.
QLabel* MakeStartHint(QWidget* parent)
{
    auto* hint = new QLabel(QStringLiteral("Open a DLL (Ctrl+O, or the folder button) or drop one on this window:\n"
                                           "its exported names are listed here, to be given kinds and parameters."),
                            parent);
    hint->setObjectName(QStringLiteral("StartHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    QFont font = hint->font();
    font.setPixelSize(16);
    hint->setFont(font);
    SetTextColour(hint, QColor(0x50, 0x50, 0x50));
    return hint;
}

// The kind column as wide as its widest kind and its header in the grid's
// fonts, with the cell's margins (Qt's item delegate leaves the focus
// frame's margin and one pixel each side), the grid line and the pixel a
// fractional advance rounds up to, past which the view cuts the text short;
// never narrower than the window's 59 pixels.
int KindColumnWidth(const QTableView& grid)
{
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 2;
    const auto advance = [](const QFont& font, const QString& text) {
        return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    };
    int widest = advance(grid.horizontalHeader()->font(), QStringLiteral("Proc/Func")) +
                 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    for (const std::string_view kind : {KindFunction, KindProcedure, KindComment, KindIgnore})
        widest = std::max(widest, advance(grid.font(), TextFromBytes(kind)) + margins);
    return std::max(59, widest);
}

// A handle that can be seen: a grip in the middle of a wider bar.
void ShowSplitterHandle(QSplitter& splitter)
{
    splitter.setHandleWidth(7);
    splitter.setStyleSheet(QStringLiteral(
        "QSplitter::handle { background: palette(midlight); border-top: 1px solid palette(mid);"
        " border-bottom: 1px solid palette(mid); }"));
}

// The key clicks the button while it is enabled, and its tooltip names the key.
void AddShortcut(QWidget* window, QToolButton* button, const QKeySequence& key)
{
    auto* action = new QAction(button->toolTip(), window);
    action->setObjectName(button->objectName() + QStringLiteral("Key"));
    action->setShortcut(key);
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, button, &QToolButton::click);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(), key.toString(QKeySequence::NativeText)));
}

// A key of the window's own, with no button.
QAction* AddKey(QWidget* window, const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(name, window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    window->addAction(action);
    return action;
}

}  // namespace

void TForm1::BuildToolBar()
{
    LoadIconResources();
    setWindowIcon(QIcon(QStringLiteral(":/icons/vintrel.svg")));
    setFont(NearestFont(QStringLiteral("System"), QFont::SansSerif, 13));
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);

    Panel2 = MakePanel(QStringLiteral("Panel2"), QFrame::Raised, this);
    Panel2->setFixedHeight(ToolBarHeight);
    window->addWidget(Panel2);
    // The label fills the bar behind the buttons, its text at the right end.
    CurrentDLL = new ElidedLabel(TextFromBytes(NoDLLCaption), Panel2);
    CurrentDLL->setObjectName(QStringLiteral("CurrentDLL"));
    CurrentDLL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont captionFont = NearestFont(QStringLiteral("Arial"), QFont::SansSerif, 24);
    captionFont.setItalic(true);
    CurrentDLL->setFont(captionFont);
    SetTextColour(CurrentDLL, Qt::blue);
    auto* fill = new QVBoxLayout(Panel2);
    fill->addWidget(CurrentDLL);

    FileMenuButton = MakeSpeedButton(QStringLiteral("FileMenuButton"), QStringLiteral("binding_file"),
                                     QStringLiteral("File: binding files, what a unit is made from"), Panel2);
    FileMenuButton->setPopupMode(QToolButton::InstantPopup);
    // The button is as small as the others: no room for the menu's arrow.
    FileMenuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    FileMenu = new QMenu(FileMenuButton);
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    OpenBinding = FileMenu->addAction(QStringLiteral("Open Binding..."));
    OpenBinding->setObjectName(QStringLiteral("OpenBinding"));
    SaveBinding = FileMenu->addAction(QStringLiteral("Save Binding..."));
    SaveBinding->setObjectName(QStringLiteral("SaveBinding"));
    // There is no work to record before a DLL is open.
    SaveBinding->setEnabled(false);
    FileMenuButton->setMenu(FileMenu);

    FileOpen = MakeSpeedButton(QStringLiteral("FileOpen"), QStringLiteral("open_folder"),
                               QStringLiteral("Open the DLL"), Panel2);
    OtherMachine = MakeSpeedButton(QStringLiteral("OtherMachine"), QStringLiteral("other_machine"),
                                   QStringLiteral("Open the DLL for the other machine too (win32 and win64)"), Panel2);
    FileSave = MakeSpeedButton(QStringLiteral("FileSave"), QStringLiteral("save_unit"),
                               QStringLiteral("Save the DLL Unit"), Panel2);
    GetSource = MakeSpeedButton(QStringLiteral("GetSource"), QStringLiteral("read_unit"),
                                QStringLiteral("Read a previous Unit"), Panel2);
    Header = MakeSpeedButton(QStringLiteral("Header"), QStringLiteral("read_header"),
                             QStringLiteral("Take kinds and parameters from a C header"), Panel2);
    SetSource = MakeSpeedButton(QStringLiteral("SetSource"), QStringLiteral("build_unit"),
                                QStringLiteral("Build the DLL Interface"), Panel2);
    OtherMachine->setEnabled(false);
    FileSave->setEnabled(false);
    // Read and Header fill the rows of an open DLL's names.
    GetSource->setEnabled(false);
    Header->setEnabled(false);
    SetSource->setEnabled(false);

    UseExternal = MakeOptionBox(QStringLiteral("UseExternal"), QStringLiteral("External"), 73, Panel2);
    UseExternal->setToolTip(QStringLiteral("Use 'external' keyword"));
    UseExternal->setChecked(true);
    UseIndex = MakeOptionBox(QStringLiteral("UseIndex"), QStringLiteral("Index"), 57, Panel2);
    UseStdCall = MakeOptionBox(QStringLiteral("UseStdCall"), QStringLiteral("stdcall"), 65, Panel2);
    UseFpcMode = MakeOptionBox(QStringLiteral("UseFpcMode"), QStringLiteral("FPC"), 49, Panel2);

    const int controlsEnd = PlaceToolBar({{FileMenuButton}, {FileOpen, OtherMachine, FileSave}, {GetSource, Header, SetSource}},
                                         {UseExternal, UseIndex, UseStdCall, UseFpcMode});
    // The caption is cut short before it would reach the controls.
    fill->setContentsMargins(controlsEnd + 8, 1, 4, 1);
}

void TForm1::BuildShortcuts()
{
    AddShortcut(this, FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddShortcut(this, OtherMachine, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    AddShortcut(this, GetSource, QKeySequence(Qt::CTRL | Qt::Key_R));
    AddShortcut(this, Header, QKeySequence(Qt::CTRL | Qt::Key_H));
    AddShortcut(this, SetSource, QKeySequence(Qt::CTRL | Qt::Key_B));
    AddShortcut(this, FileSave, QKeySequence(Qt::CTRL | Qt::Key_S));

    Changes = new QUndoStack(this);
    UndoChange = AddKey(this, QStringLiteral("UndoChange"), {QKeySequence::Undo});
    RedoChange = AddKey(this, QStringLiteral("RedoChange"),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(Changes, &QUndoStack::canUndoChanged, UndoChange, &QAction::setEnabled);
    connect(Changes, &QUndoStack::canRedoChanged, RedoChange, &QAction::setEnabled);
    UndoChange->setEnabled(false);
    RedoChange->setEnabled(false);
    connect(UndoChange, &QAction::triggered, this, [this] { RunCommand([this] { Changes->undo(); }); });
    connect(RedoChange, &QAction::triggered, this, [this] { RunCommand([this] { Changes->redo(); }); });

    // There is nothing to find before the table is shown.
    connect(AddKey(this, QStringLiteral("FindName"), {QKeySequence::Find}), &QAction::triggered, this, [this] {
        if (Procs->isVisible())
            Find->Open();
    });
    connect(AddKey(this, QStringLiteral("FindNextName"), {QKeySequence(Qt::Key_F3)}), &QAction::triggered, this,
            &TForm1::FindNext);
    connect(AddKey(this, QStringLiteral("FindPreviousName"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)}),
            &QAction::triggered, this, &TForm1::FindPrevious);
}

void TForm1::BuildMainPanel()
{
    MainPanel = MakePanel(QStringLiteral("MainPanel"), QFrame::Raised, this);
    MainPanel->setFont(NearestFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11));
    SetTextColour(MainPanel, Qt::black);
    auto* window = static_cast<QVBoxLayout*>(layout());
    window->addWidget(MainPanel, 1);
    // Takes the room while the working area is hidden, so the tool bar stays on top.
    StartHint = MakeStartHint(this);
    window->addWidget(StartHint, 1);
    QVBoxLayout* work = StackInside(MainPanel);
    Splitter1 = new QSplitter(Qt::Vertical, MainPanel);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    ShowSplitterHandle(*Splitter1);
    work->addWidget(Splitter1, 1);

    Panel4 = MakePanel(QStringLiteral("Panel4"), QFrame::Plain, MainPanel);
    QVBoxLayout* tableArea = StackInside(Panel4);
    Label1 = MakeCaptionLabel(QStringLiteral("Label1"), QStringLiteral("Function :"), Panel4);
    tableArea->addWidget(Label1);
    Procs = new ProcsGrid(
        *model_, [this](const QModelIndex& cell) { return ProcsSelectCell(cell.column(), ProcsModel::TableRow(cell)); },
        Panel4);
    Procs->setObjectName(QStringLiteral("Procs"));
    // Parms starts narrow: stretched to the window's spare width, it asks
    // for a horizontal scroll bar only when the window is too narrow for it.
    for (const auto& [column, width] : {std::pair{0, KindColumnWidth(*Procs)}, {1, 269}, {2, 43}, {3, 120}})
        Procs->setColumnWidth(column, width);
    // The parameter texts take whatever width the window has to spare.
    Procs->horizontalHeader()->setStretchLastSection(true);
    Procs->verticalHeader()->setMinimumSectionSize(18);
    Procs->verticalHeader()->setDefaultSectionSize(18);
    Procs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Procs->horizontalHeader()->setFixedHeight(18);
    tableArea->addWidget(Procs);
    Find = new FindBar(Panel4);
    tableArea->addWidget(Find);
    Splitter1->addWidget(Panel4);

    SourcePanel = MakePanel(QStringLiteral("SourcePanel"), QFrame::Plain, MainPanel);
    QVBoxLayout* paneArea = StackInside(SourcePanel);
    Label4 = MakeCaptionLabel(QStringLiteral("Label4"), QStringLiteral("Delphi Unit :"), SourcePanel);
    paneArea->addWidget(Label4);
    Source = new UnitPane(FixedPitchFont(13), SourcePanel);
    Source->setObjectName(QStringLiteral("Source"));
    paneArea->addWidget(Source);
    Splitter1->addWidget(SourcePanel);
    // A larger or smaller window changes the table's area; the pane keeps
    // its height until the user drags the splitter.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({260, 193});

    SourcePanel->hide();
    MainPanel->hide();
}

void TForm1::BuildKindMenu()
{
    ProcFuncMenu = new QMenu(this);
    ProcFuncMenu->setObjectName(QStringLiteral("ProcFuncMenu"));
    const auto addKind = [this](const QString& name, std::string_view kind) {
        QAction* item = ProcFuncMenu->addAction(TextFromBytes(kind));
        item->setObjectName(name);
        return item;
    };
    Function1 = addKind(QStringLiteral("Function1"), KindFunction);
    Procedure1 = addKind(QStringLiteral("Procedure1"), KindProcedure);
    N1 = ProcFuncMenu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Comment1 = addKind(QStringLiteral("Comment1"), KindComment);
    Ignore1 = addKind(QStringLiteral("Ignore1"), KindIgnore);
    // A key per kind, shown beside its item; they act in the table.
    int key = Qt::Key_1;
    for (QAction* item : {Function1, Procedure1, Comment1, Ignore1}) {
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(key++)));
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Procs->addAction(item);
    }
    KindMenuKey = new QAction(QStringLiteral("KindMenuKey"), Procs);
    KindMenuKey->setObjectName(QStringLiteral("KindMenuKey"));
    KindMenuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    KindMenuKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Procs->addAction(KindMenuKey);
}

void TForm1::SetTabOrder()
{
    QWidget::setTabOrder(UseExternal, UseIndex);
    QWidget::setTabOrder(UseIndex, UseStdCall);
    QWidget::setTabOrder(UseStdCall, UseFpcMode);
    QWidget::setTabOrder(UseFpcMode, Procs);
    QWidget::setTabOrder(Procs, Source);
}

void TForm1::BindEvents()
{
    connect(FileOpen, &QToolButton::clicked, this, &TForm1::FileOpenClick);
    connect(OtherMachine, &QToolButton::clicked, this, &TForm1::OtherMachineClick);
    connect(OpenBinding, &QAction::triggered, this, &TForm1::OpenBindingClick);
    connect(SaveBinding, &QAction::triggered, this, &TForm1::SaveBindingClick);
    connect(Procs, &ProcsGrid::MouseDown, this, &TForm1::ProcsMouseDown);
    for (QAction* item : {Function1, Procedure1, Comment1, Ignore1})
        connect(item, &QAction::triggered, this, [this, item] { SetFuncType(item); });
    connect(KindMenuKey, &QAction::triggered, this, &TForm1::OpenKindMenuAtCurrentRow);
    // Whatever Build reads, changed, leaves the pane behind.
    connect(Changes, &QUndoStack::indexChanged, this, &TForm1::PaneOutOfDate);
    for (QCheckBox* option : {UseExternal, UseIndex, UseStdCall, UseFpcMode})
        connect(option, &QCheckBox::toggled, this, &TForm1::PaneOutOfDate);
    connect(SetSource, &QToolButton::clicked, this, &TForm1::SetSourceClick);
    connect(FileSave, &QToolButton::clicked, this, &TForm1::FileSaveClick);
    connect(UseExternal, &QCheckBox::toggled, this, &TForm1::UseExternalClick);
    connect(GetSource, &QToolButton::clicked, this, &TForm1::GetSourceClick);
    connect(Header, &QToolButton::clicked, this, &TForm1::HeaderClick);
    connect(Procs, &ProcsGrid::CellEdited, this, &TForm1::ProcsCellEdited);
    connect(Find, &FindBar::TextEdited, this, &TForm1::FindTextEdited);
    connect(Find, &FindBar::NextWanted, this, &TForm1::FindNext);
    connect(Find, &FindBar::Closed, Procs, [this] { Procs->setFocus(Qt::OtherFocusReason); });
}

}  // namespace vintrel::ui
