#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

#include "form_fixture.h"
#include "ui/procs_grid.h"

namespace vintrel::test {
namespace {

struct ControlState {
    const char* name;
    bool enabled;
    bool checked;
};

void ExpectControls(const ui::TForm1& form, std::initializer_list<ControlState> states)
{
    for (const ControlState& state : states) {
        SCOPED_TRACE(state.name);
        const auto* control = form.findChild<QAbstractButton*>(QString::fromLatin1(state.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->isEnabled(), state.enabled);
        EXPECT_EQ(control->isChecked(), state.checked);
    }
}

// The next control that the Tab key reaches from `control`.
QWidget* NextTabStop(QWidget* control)
{
    QWidget* next = control->nextInFocusChain();
    while (next != control && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

using StartState = FormTest;

TEST_F(StartState, ShowsOnlyTheToolBarWithOpenEnabledAndSaysWhatToDo)
{
    EXPECT_EQ(form.windowTitle(), "Vintrel  - 32 bits version");
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.CurrentDLL->text(), "(No DLL)");
    EXPECT_TRUE(form.Panel2->isVisible());
    EXPECT_FALSE(form.MainPanel->isVisible());
    ExpectControls(form, {{"FileOpen", true, false},
                          {"OtherMachine", false, false},
                          {"FileSave", false, false},
                          {"GetSource", false, false},
                          {"Header", false, false},
                          {"SetSource", false, false},
                          {"UseExternal", false, true},
                          {"UseIndex", false, false},
                          {"UseStdCall", false, false},
                          {"UseFpcMode", false, false}});
    // The empty window's room tells a new user how to begin.
    EXPECT_TRUE(form.StartHint->isVisible());
    EXPECT_TRUE(form.StartHint->text().contains("Open a DLL (Ctrl+O")) << form.StartHint->text().toStdString();
    EXPECT_TRUE(form.StartHint->text().contains("drop one")) << form.StartHint->text().toStdString();
    EXPECT_GT(form.StartHint->height(), form.height() / 2);
    OpenTools();
    EXPECT_FALSE(form.StartHint->isVisible());
}

TEST_F(StartState, DisabledControlsDoNotReact)
{
    for (QWidget* control : {static_cast<QWidget*>(form.FileSave), static_cast<QWidget*>(form.SetSource),
                             static_cast<QWidget*>(form.GetSource), static_cast<QWidget*>(form.Header),
                             static_cast<QWidget*>(form.UseExternal)})
        Click(control);
    EXPECT_EQ(prompts->dialogsShown, 0);
    EXPECT_TRUE(form.UseExternal->isChecked());
    EXPECT_FALSE(form.SourcePanel->isVisible());
}

TEST_F(StartState, TooltipsOnlyOnTheButtonsWithTheirKeysAndExternal)
{
    const std::vector<std::pair<QWidget*, QString>> tips = {
        {form.FileOpen, "Open the DLL (Ctrl+O)"},
        {form.OtherMachine, "Open the DLL for the other machine too (win32 and win64) (Ctrl+Shift+O)"},
        {form.FileSave, "Save the DLL Unit (Ctrl+S)"},
        {form.GetSource, "Read a previous Unit (Ctrl+R)"},
        {form.Header, "Take kinds and parameters from a C header (Ctrl+H)"},
        {form.SetSource, "Build the DLL Interface (Ctrl+B)"},
        {form.UseExternal, "Use 'external' keyword"},
        {form.UseIndex, ""},
        {form.UseStdCall, ""},
        {form.UseFpcMode, ""},
        {form.CurrentDLL, ""},
        {form.Procs, ""},
        {form.Source, ""},
    };
    for (const auto& [control, tip] : tips)
        EXPECT_EQ(control->toolTip(), tip) << control->objectName().toStdString();
}

TEST_F(StartState, TabOrderRunsThroughTheOptionsIntoTheTableAndThePane)
{
    EXPECT_EQ(NextTabStop(form.UseExternal), form.UseIndex);
    EXPECT_EQ(NextTabStop(form.UseIndex), form.UseStdCall);
    EXPECT_EQ(NextTabStop(form.UseStdCall), form.UseFpcMode);
    EXPECT_EQ(NextTabStop(form.UseFpcMode), form.Procs);
    EXPECT_EQ(NextTabStop(form.Procs), form.Source);
    for (QToolButton* button : {form.FileOpen, form.OtherMachine, form.FileSave, form.GetSource, form.Header, form.SetSource})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(StartState, KindMenuListsTheFourKindsWithASeparator)
{
    QStringList items;
    for (const QAction* item : form.ProcFuncMenu->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, QStringList({"Function", "Procedure", "-", "Comment", "(Ignore)"}));
    EXPECT_TRUE(form.N1->isSeparator());
    for (const QAction* item : form.ProcFuncMenu->actions())
        EXPECT_FALSE(item->isCheckable());
}

TEST_F(StartState, GridAndPaneLook)
{
    EXPECT_EQ(form.Procs->columnWidth(1), 269);
    EXPECT_EQ(form.Procs->columnWidth(2), 43);
    EXPECT_EQ(form.Procs->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(form.Procs->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_TRUE(QFontInfo(form.Source->font()).fixedPitch());
    EXPECT_NE(form.Source->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_EQ(form.Source->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 0);
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_FALSE(form.FileOpen->icon().isNull());
}

TEST_F(StartState, ToolBarStaysOnTopWhileTheWorkingAreaIsHidden)
{
    form.resize(760, 560);
    QCoreApplication::processEvents();
    // 24-pixel icons in 32-pixel buttons, 4 pixels round them.
    EXPECT_EQ(form.Panel2->geometry(), QRect(0, 0, 760, 40));
}

// A desktop tool bar's icons are the style's tool bar size (24 pixels in
// Fusion and Breeze), drawn at that size rather than a small glyph scaled up,
// and each button lies whole inside the bar.
TEST_F(StartState, ToolBarIconsHaveTheStylesToolBarSize)
{
    const int styleSize = form.style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, &form);
    const QList<QToolButton*> buttons = form.Panel2->findChildren<QToolButton*>();
    // File's menu, Open, Other Machine, Save, Read, Header, Build.
    ASSERT_EQ(buttons.size(), 7);
    for (const QToolButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_GE(button->iconSize().width(), styleSize);
        EXPECT_EQ(button->icon().pixmap(button->iconSize()).size(), button->iconSize());
        EXPECT_TRUE(form.Panel2->rect().contains(button->geometry()));
    }
}

TEST_F(StartState, ShrinkingGivesAllLossToTheTableArea)
{
    OpenTools();
    Click(form.SetSource);
    for (const int height : {560, 400}) {
        form.resize(760, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Panel2->height(), 40);
        EXPECT_EQ(form.SourcePanel->height(), 193);
        EXPECT_GT(form.Panel4->height(), 0);
    }
}

// The window's program links neither libclang nor LLVM: the header parser is
// a plugin loaded at the first header. LD_DEBUG=files makes the dynamic loader
// name every library it maps.
TEST(WindowStart, MapsNeitherLibclangNorLLVM)
{
    const ProcessResult result =
        RunProcess({"env", "LD_DEBUG=files", "QT_QPA_PLATFORM=offscreen", WINDOW_PROGRAM, "--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("file=libQt6Widgets"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("file=libclang"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("file=libLLVM"), std::string::npos) << result.err;
}

// The window's first size (before the desktop maximises it) shows every
// column whole, with the parameter texts at least as much room as the names.
TEST(WindowStart, TheFirstSizeShowsEveryColumnWhole)
{
    auto* prompts = new FakePrompts;
    ui::TForm1 form{std::unique_ptr<ui::UserPrompts>(prompts)};
    form.show();
    prompts->dllToOpen = ToolsDll();
    form.FileOpenClick();
    QCoreApplication::processEvents();
    const QHeaderView& header = *form.Procs->horizontalHeader();
    EXPECT_FALSE(form.Procs->horizontalScrollBar()->isVisible());
    EXPECT_LE(header.sectionViewportPosition(ParmsColumn) + header.sectionSize(ParmsColumn),
              form.Procs->viewport()->width());
    EXPECT_GE(header.sectionSize(ParmsColumn), header.sectionSize(NameColumn));
}

// The help and the version are text: they need no display (nor Qt's
// offscreen stand-in for one), as in a terminal over ssh.
TEST(WindowStart, HelpAndVersionNeedNoDisplay)
{
    const std::vector<std::string> noDisplay = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                                "QT_QPA_PLATFORM", WINDOW_PROGRAM};
    std::vector<std::string> help = noDisplay;
    help.push_back("--help");
    const ProcessResult helped = RunProcess(help);
    EXPECT_EQ(helped.exitCode, 0) << helped.err;
    EXPECT_EQ(helped.out.rfind("Usage: ", 0), 0u) << helped.out;
    std::vector<std::string> version = noDisplay;
    version.push_back("--version");
    const ProcessResult versioned = RunProcess(version);
    EXPECT_EQ(versioned.exitCode, 0) << versioned.err;
    EXPECT_EQ(versioned.out, std::string("Vintrel ") + VINTREL_VERSION + "\n");
}

// "Procedure" and "(Ignore)" show whole in the grid's font, whatever font
// stands in for the window's; the header's "Proc/Func" too.
TEST_F(StartState, TheKindColumnFitsTheLongestKind)
{
    OpenTools();
    for (const int row : {1, 2})
        Press(Qt::RightButton, CellCentre(KindColumn, row), row == 1 ? "Procedure" : "(Ignore)");
    // The room the view gives a cell's text (less the grid line and the
    // delegate's margins), elided as the view elides it.
    const int margin = form.Procs->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form.Procs) + 1;
    const int room = form.Procs->columnWidth(KindColumn) - 1 - 2 * margin;
    for (const QString kind : {"Function", "Procedure", "Comment", "(Ignore)"})
        EXPECT_EQ(form.Procs->fontMetrics().elidedText(kind, Qt::ElideRight, room), kind);
    for (const int row : {1, 2})
        EXPECT_EQ(form.Procs->CutCellText(form.Procs->model()->index(row - 1, KindColumn)), "") << row;
    const QFontMetrics header(form.Procs->horizontalHeader()->font());
    EXPECT_GT(form.Procs->columnWidth(KindColumn), header.horizontalAdvance("Proc/Func"));
}

// Nothing asks for a horizontal scroll bar while the columns fit; the
// splitter's handle is a bar that can be seen and taken.
TEST_F(StartState, NoHorizontalScrollBarWhileTheColumnsFitAndAVisibleSplitter)
{
    for (const QSize size : {QSize(737, 463), QSize(1500, 900)}) {
        form.resize(size);
        OpenTools();
        Click(form.SetSource);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.Procs->horizontalScrollBar()->isVisible()) << size.width();
        EXPECT_EQ(form.Source->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 0) << size.width();
    }
    EXPECT_GE(form.Splitter1->handleWidth(), 5);
    EXPECT_TRUE(form.Splitter1->handle(1)->isVisible());
}

// The parameter texts take the spare width; the splitter's place lasts
// while the window is open, also across an Open that hides the pane.
TEST_F(StartState, ParmsTakeTheSpareWidthAndTheSplitterKeepsItsPlace)
{
    OpenTools();
    Click(form.SetSource);
    form.resize(1200, 700);
    QCoreApplication::processEvents();
    const int parmsRight = form.Procs->columnViewportPosition(3) + form.Procs->columnWidth(3);
    EXPECT_EQ(parmsRight, form.Procs->viewport()->width());
    EXPECT_GT(form.Procs->columnWidth(3), 385);

    const QList<int> sizes = form.Splitter1->sizes();
    form.Splitter1->setSizes({sizes[0] - 100, sizes[1] + 100});
    QCoreApplication::processEvents();
    const int paneHeight = form.SourcePanel->height();
    EXPECT_EQ(paneHeight, 193 + 100);
    OpenTools();
    Click(form.SetSource);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.SourcePanel->height(), paneHeight);
}

}  // namespace
}  // namespace vintrel::test
