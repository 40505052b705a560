/*
 * Runs the Header command from the button to the finished unit. A test writes a small C header,
 * answers the file and options dialogs through `prompts`, then checks the filled rows, the report
 * and the text that Build puts in the pane. Expected rows follow the order of Tools.dll's names,
 * with AddNumbers in row 1 and SetMode in row 6. Other tests cover undo and redo, reading a built
 * unit back, a parser that cannot be loaded, and the include folders and macros kept from one
 * header to the next. A read that fails or is cancelled must leave the table as it was.
 */
#include <QAction>
#include <QToolButton>

#include "form_fixture.h"

namespace vintrel::test {
namespace {

// Tools.dll's exports with a header of our own that declares some of them.
class HeaderCommand : public FormTest {
protected:
    // Needs an open DLL, since the Header button is of no use before that. The file is "tools.h"
    // each time, so a second call replaces the first header, and the reports begin with that name.
    // Unless a test sets `headerOptions`, the options dialog accepts what it is offered.
    void ReadHeader(const std::string& text)
    {
        const std::string file = temp.File("tools.h");
        WriteFileBytes(file, text);
        prompts->headerToRead = QString::fromStdString(file);
        Click(form.Header);
    }
};

TEST_F(HeaderCommand, FillsTheDeclaredRowsAndShowsTheReport)
{
    OpenTools();
    // Two of the three functions are exported by the DLL, which gives "2 of 2" in the report:
    // Other is not counted there but listed on its own line, and so are the four exports the
    // header leaves out.
    ReadHeader("int AddNumbers(int a, int b);\nvoid SetMode(int mode);\nvoid Other(void);\n");
    EXPECT_EQ(Cell(0, 1), "Function");
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):LongInt; cdecl;");
    EXPECT_EQ(Cell(0, 6), "Procedure");
    EXPECT_EQ(Cell(3, 6), "(mode: LongInt); cdecl;");
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(prompts->notices,
              QStringList{"tools.h: 2 of 2 declared exports filled\n"
                          "Exported names the header does not declare: 4: CloseTool, GetVersion, OpenTool, ResetTool\n"
                          "Functions the header declares that the DLL does not export: 1: Other"});
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// Build writes what the header defines before the routines: its macro and
// the record AddNumbers now takes by value.
TEST_F(HeaderCommand, BuildWritesTheHeadersConstantsAndRecords)
{
    OpenTools();
    ReadHeader("#define TOOLS_MAX 8\ntypedef struct { int a, b; } pair;\nint AddNumbers(pair p);\n");
    EXPECT_EQ(Cell(3, 1), "(p: pair):LongInt; cdecl;");
    Click(form.SetSource);
    const std::string unit = PaneBytes();
    const std::size_t constants = unit.find("Const\r\n TOOLS_MAX = 8;\r\n");
    const std::size_t record = unit.find(" pair = record\r\n  a: LongInt;\r\n  b: LongInt;\r\n end;\r\n");
    const std::size_t routine = unit.find("Function AddNumbers(p: pair):LongInt; cdecl;");
    // npos is the largest size_t, so a missing record fails the comparison with the routine. A
    // missing routine would pass that comparison, which is why it has a check of its own.
    EXPECT_NE(constants, std::string::npos) << unit;
    EXPECT_LT(constants, record);
    EXPECT_LT(record, routine);
    EXPECT_NE(routine, std::string::npos);

    // Opening the same DLL again keeps AddNumbers' text, which names pair:
    // the sections stay with it, or the unit would not compile.
    OpenTools();
    Click(form.SetSource);
    EXPECT_NE(PaneBytes().find(" TOOLS_MAX = 8;"), std::string::npos);
}

TEST_F(HeaderCommand, IsOneUndoStep)
{
    OpenTools();
    ReadHeader("int AddNumbers(int a, int b);\nvoid SetMode(int mode);\n");
    // One undo has to clear both filled rows. Undo is then disabled, so neither a second step of
    // the read nor the opening of the DLL is left to take back.
    form.UndoChange->trigger();
    for (const int row : {1, 6}) {
        EXPECT_EQ(Cell(0, row), "");
        EXPECT_EQ(Cell(3, row), "");
    }
    EXPECT_FALSE(form.UndoChange->isEnabled());
}

// Undo takes the header's sections back with its rows, and redo brings both.
TEST_F(HeaderCommand, UndoAndRedoTakeTheHeadersSectionsWithItsRows)
{
    OpenTools();
    ReadHeader("#define TOOLS_MAX 8\nint AddNumbers(int a, int b);\n");
    form.UndoChange->trigger();
    // The unit is built again after the undo and after the redo, so that the pane shows the state
    // being checked.
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes().find("TOOLS_MAX"), std::string::npos);
    form.RedoChange->trigger();
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):LongInt; cdecl;");
    Click(form.SetSource);
    EXPECT_NE(PaneBytes().find("TOOLS_MAX = 8;"), std::string::npos);
}

// A routine made from the header's macro comes back when the unit is read
// into the DLL opened afresh (after another DLL, so nothing carries over),
// and Undo and Redo of the Read take it away and bring it again.
TEST_F(HeaderCommand, ReadTakesBackTheRoutinesOfTheHeadersMacrosAsOneStep)
{
    OpenTools();
    // The macro gives no types. Its routine gets LongInt for the parameter and the result, in line
    // with the int of the function it calls.
    ReadHeader("int AddNumbers(int a, int b);\n#define AddOne(a) AddNumbers(a, 1)\n");
    Click(form.SetSource);
    const std::string unit = PaneBytes();
    ASSERT_NE(unit.find("Function AddOne(a: LongInt):LongInt;"), std::string::npos) << unit;
    const std::string file = temp.File("TOOLS.PAS");
    WriteFileBytes(file, unit);

    OpenDll(QStringLiteral(UI_FIXTURES "/Other.dll"));
    OpenTools();
    prompts->unitToRead = QString::fromStdString(file);
    Click(form.GetSource);
    Click(form.SetSource);
    // The whole unit must come back byte for byte, which covers the macro's routine as well as the
    // rows.
    EXPECT_EQ(PaneBytes(), unit);
    form.UndoChange->trigger();
    // A single undo uses up the history, so the rows and the macro's routine were recorded
    // together.
    EXPECT_FALSE(form.UndoChange->isEnabled());
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes().find("AddOne"), std::string::npos);
    form.RedoChange->trigger();
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes(), unit);
}

TEST_F(HeaderCommand, AHeaderThatCannotBeParsedShowsTheErrorAndChangesNothing)
{
    OpenTools();
    // AddNumbers is declared correctly after the failing include, yet its row must stay empty: an
    // error in the header stops the whole read, not just the part it affects.
    ReadHeader("#include \"nowhere.h\"\nint AddNumbers(int a, int b);\n");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("'nowhere.h' file not found")) << prompts->errors[0].toStdString();
    EXPECT_EQ(Cell(3, 1), "");
}

// Names another plugin for the header parser while it lives.
class HeaderModuleOverride {
public:
    // The old value is read in the initialiser, before the body overwrites the variable.
    explicit HeaderModuleOverride(const std::string& path) : before_(qgetenv("VINTREL_HEADER_MODULE"))
    {
        qputenv("VINTREL_HEADER_MODULE", QByteArray::fromStdString(path));
    }
    ~HeaderModuleOverride() { qputenv("VINTREL_HEADER_MODULE", before_); }
    // A copy would put the old value back a second time, possibly while another override is in
    // force, so copying is ruled out.
    HeaderModuleOverride(const HeaderModuleOverride&) = delete;
    HeaderModuleOverride& operator=(const HeaderModuleOverride&) = delete;

private:
    QByteArray before_;
};

TEST_F(HeaderCommand, AParserThatCannotBeLoadedIsNamedWithTheReasonAndChangesNothing)
{
    OpenTools();
    // Nothing is written to this path, so loading the plugin from it must fail.
    const std::string missing = temp.File("vintrel-header.so");
    {
        // The override ends with this block, so the read further down uses the usual parser again.
        const HeaderModuleOverride unloadable(missing);
        ReadHeader("int AddNumbers(int a, int b);\n");
    }
    // The message carries the path that was tried and the system loader's own reason, closed with
    // a full stop.
    EXPECT_EQ(prompts->errors, QStringList{QString::fromStdString(
                                   "Cannot load the C header parser: " + missing +
                                   ": cannot open shared object file: No such file or directory.")});
    EXPECT_TRUE(prompts->notices.isEmpty());
    EXPECT_EQ(Cell(3, 1), "");
    EXPECT_FALSE(form.UndoChange->isEnabled());

    // The same read now succeeds, so a failed load is not remembered and the user can try again
    // without a restart.
    ReadHeader("int AddNumbers(int a, int b);\n");
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):LongInt; cdecl;");
}

TEST_F(HeaderCommand, CancellingTheDialogChangesNothing)
{
    OpenTools();
    prompts->headerToRead.clear();
    Click(form.Header);
    // One dialog opened the DLL and one asked for the header. The options dialog would have been a
    // third, so it is not shown once the file dialog is cancelled.
    EXPECT_EQ(prompts->dialogsShown, 2);
    EXPECT_EQ(prompts->BoxesShown(), 0);
    EXPECT_EQ(Cell(0, 1), "");
}

// Every function left for the user has its line; past a few lines they go
// into the box's details and the text keeps the counts.
TEST_F(HeaderCommand, ALongReportKeepsItsLinesInTheDetails)
{
    OpenTools();
    // Each of the six exports is declared with a long double parameter, and none of them gets
    // filled. All six names are declared, so the report has no line for undeclared exports.
    std::string header;
    for (const QString& name : ToolsNames)
        header += "int " + name.toStdString() + "(long double x);\n";
    header += "void Other(void);\n";
    ReadHeader(header);

    ASSERT_EQ(prompts->notices.size(), 1);
    const QStringList summary = prompts->notices[0].split('\n');
    EXPECT_EQ(summary, (QStringList{"tools.h: 0 of 6 declared exports filled",
                                    "Functions the header declares that the DLL does not export: 1: Other",
                                    "Left for you: 6", "Every name and reason is in the details."}));
    const QStringList details = prompts->noticeDetails[0].split('\n');
    // The eight lines are the count of filled exports, the line for Other and one line for each of
    // the six functions left to the user.
    EXPECT_EQ(details.size(), 8);
    EXPECT_EQ(details.filter("Left for you: AddNumbers").size(), 1);
    EXPECT_EQ(details.filter("Left for you: SetMode").size(), 1);
}

// Started with only a header (or a unit), the window says what is missing.
TEST_F(HeaderCommand, WithoutAnOpenDllAHeaderSaysADllMustBeOpenedFirst)
{
    const std::string file = temp.File("tools.h");
    WriteFileBytes(file, "int AddNumbers(int a, int b);\n");
    // OpenFile is called directly because the Header button cannot be used without a DLL.
    form.OpenFile(QString::fromStdString(file));
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].startsWith("Open a DLL first")) << prompts->notices[0].toStdString();
    EXPECT_FALSE(form.MainPanel->isVisible());
}

// word32 comes from an include folder; AddNumbers is declared only with UNICODE.
const std::string OptionsHeader = "#include <types.h>\n#ifdef UNICODE\nword32 AddNumbers(int a, int b);\n#endif\n";

TEST_F(HeaderCommand, IncludeFoldersAndMacrosReachTheParserAndTheReportNamesThem)
{
    const TempDir include;
    WriteFileBytes(include.File("types.h"), "typedef unsigned long word32;\n");
    OpenTools();
    // The header asks for LEVEL nowhere; it is here to show that a macro with a value appears in
    // the report as it was given. Row 1 can be filled only if both the folder and UNICODE reach
    // the parser.
    prompts->headerOptions = HeaderOptions{{include.Path()}, {"UNICODE", "LEVEL=2"}};
    ReadHeader(OptionsHeader);
    EXPECT_EQ(prompts->optionsHeaderName, "tools.h");
    // The result type keeps the name word32 from the header instead of becoming the type behind
    // it.
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):word32; cdecl;");
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].startsWith("tools.h: 1 of 1 declared exports filled\n"
                                               "Include folders: " + QString::fromStdString(include.Path()) + "\n"
                                               "Macros: UNICODE, LEVEL=2\n"))
        << prompts->notices[0].toStdString();
}

// The machines' own options reach their parses (the win32 parse of a 64-bit
// DLL's header, for its conventions, finds the types in win32's folder
// alone) and the report names them.
TEST_F(HeaderCommand, EachMachinesOptionsReachItsParseAndTheReportNamesThem)
{
    const TempDir win32;
    const TempDir win64;
    WriteFileBytes(win32.File("types.h"), "typedef unsigned long word32;\n");
    WriteFileBytes(win64.File("types.h"), "typedef unsigned long word32;\n");
    OpenTools();
    HeaderOptions options;
    // The folders and macros shared by both machines stay empty, so types.h and UNICODE can come
    // only from each machine's own options.
    options.win32 = {{win32.Path()}, {"UNICODE"}, ""};
    options.win64 = {{win64.Path()}, {"UNICODE"}, ""};
    prompts->headerOptions = options;
    ReadHeader(OptionsHeader);
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):word32; cdecl;");
    ASSERT_EQ(prompts->notices.size(), 1);
    EXPECT_TRUE(prompts->notices[0].contains("\nWin32 Include folders: " + QString::fromStdString(win32.Path()) +
                                             "\nWin32 Macros: UNICODE\nWin64 Include folders: " +
                                             QString::fromStdString(win64.Path()) + "\nWin64 Macros: UNICODE\n"))
        << prompts->notices[0].toStdString();
}

TEST_F(HeaderCommand, TheOptionsAreProposedAgainAndServeADroppedHeaderToo)
{
    const TempDir include;
    WriteFileBytes(include.File("types.h"), "typedef unsigned long word32;\n");
    const HeaderOptions options{{include.Path()}, {"UNICODE"}};
    OpenTools();
    prompts->headerOptions = options;
    ReadHeader("void SetMode(int mode);\n");
    EXPECT_TRUE(prompts->proposedHeaderOptions.includeDirs.empty());

    // With no answer set, the fake accepts the proposal. The second read therefore shows what was
    // remembered from the first and keeps it in force for the dropped header.
    prompts->headerOptions.reset();
    ReadHeader("void ResetTool(void);\n");
    EXPECT_EQ(prompts->proposedHeaderOptions.includeDirs, options.includeDirs);
    EXPECT_EQ(prompts->proposedHeaderOptions.defines, options.defines);

    // This header fills row 1 only with the remembered folder and macro. The unchanged dialog
    // count shows that they were applied without asking.
    const std::string dropped = temp.File("dropped.h");
    WriteFileBytes(dropped, OptionsHeader);
    const int dialogs = prompts->dialogsShown;
    form.OpenFile(QString::fromStdString(dropped));
    EXPECT_EQ(prompts->dialogsShown, dialogs);
    EXPECT_EQ(Cell(3, 1), "(a: LongInt; b: LongInt):word32; cdecl;");
    EXPECT_TRUE(prompts->notices.last().contains("\nMacros: UNICODE\n")) << prompts->notices.last().toStdString();
}

TEST_F(HeaderCommand, CancellingTheOptionsChangesNothingAndKeepsTheOldOnes)
{
    OpenTools();
    prompts->headerOptions = HeaderOptions{{}, {"UNICODE"}};
    ReadHeader("void SetMode(int mode);\n");
    prompts->headerOptions = HeaderOptions{{}, {"OTHER"}};
    // The file is still chosen and only the options dialog is cancelled, so OTHER must be neither
    // used nor remembered.
    prompts->cancelHeaderOptions = true;
    // The first read has already shown its report, so the number of boxes is compared with this
    // count and not with zero.
    const int boxes = prompts->BoxesShown();
    ReadHeader("int AddNumbers(int a, int b);\n");
    EXPECT_EQ(prompts->BoxesShown(), boxes);
    EXPECT_EQ(Cell(3, 1), "");

    prompts->cancelHeaderOptions = false;
    prompts->headerOptions.reset();
    ReadHeader("int AddNumbers(int a, int b);\n");
    // The proposal is still UNICODE from the first read, the last one whose options were accepted.
    EXPECT_EQ(prompts->proposedHeaderOptions.defines, std::vector<std::string>{"UNICODE"});
}

}  // namespace
}  // namespace vintrel::test
