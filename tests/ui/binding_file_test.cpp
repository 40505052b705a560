#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <array>
#include <vector>

#include "binding/binding_file.h"
#include "form_fixture.h"
#include "unit_fixtures.h"

namespace vintrel::test {
namespace {

// Tools.dll with a header of our own and the user's own choices for two
// rows: CloseTool, which the header does not declare, made a Procedure with
// a text; AddNumbers, which it declares, given another text.
class BindingFiles : public FormTest {
protected:
    static constexpr const char* Header = "#define TOOLS_MAX 8\nint AddNumbers(int a, int b);\nvoid SetMode(int mode);\n";
    static constexpr const char* CloseToolText = "(h: Pointer); cdecl;";
    static constexpr const char* AddNumbersText = "(a: LongInt; b: LongInt):Word; cdecl;";

    BindingFiles() : header(temp.File("tools.h")), bindingFile(temp.File("tools.vintrel")) {}

    void MakeWork()
    {
        OpenTools();
        WriteFileBytes(header, Header);
        prompts->headerToRead = QString::fromStdString(header);
        Click(form.Header);
        Press(Qt::RightButton, CellCentre(0, 2), "Procedure");
        Press(Qt::LeftButton, CellCentre(3, 2));
        Type(CloseToolText);
        Press(Qt::LeftButton, CellCentre(3, 1));
        Type(AddNumbersText);
        ASSERT_EQ(Cell(3, 1), AddNumbersText);
        ASSERT_EQ(Cell(3, 6), "(mode: LongInt); cdecl;");
    }

    void SaveBinding()
    {
        prompts->bindingToSave = QString::fromStdString(bindingFile);
        form.SaveBinding->trigger();
    }

    void OpenBinding(const std::string& file)
    {
        prompts->bindingToOpen = QString::fromStdString(file);
        form.OpenBinding->trigger();
    }

    std::string Build()
    {
        Click(form.SetSource);
        return PaneBytes();
    }

    // Every row's kind, name, index and text.
    std::vector<std::array<std::string, 4>> Rows() const
    {
        std::vector<std::array<std::string, 4>> rows;
        for (int row = 1; row < Table().RowCount(); ++row)
            rows.push_back({Cell(0, row), Cell(1, row), Cell(2, row), Cell(3, row)});
        return rows;
    }

    std::string header;
    std::string bindingFile;
};

TEST_F(BindingFiles, SaveThenOpenGivesTheSameTableAndUnit)
{
    MakeWork();
    Click(form.UseFpcMode);
    const std::string unit = Build();
    const auto rows = Rows();
    SaveBinding();
    ASSERT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    // Another DLL and the loader form: nothing of the work is left in the window.
    OpenDll(QStringLiteral(UI_FIXTURES "/Other.dll"));
    Click(form.UseExternal);
    ASSERT_NE(Rows(), rows);

    OpenBinding(bindingFile);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(form.UseExternal->isChecked());
    EXPECT_TRUE(form.UseFpcMode->isChecked());
    EXPECT_EQ(form.CurrentDLL->text(), QStringLiteral("Tools.dll"));
    EXPECT_EQ(Build(), unit);
}

// Only what the user chose is saved for a routine; what the header gives is
// left to the header, so a new header fills the rows the user left alone
// and the user's choices stay.
TEST_F(BindingFiles, SavesTheTablesEditsAsOverridesAndNothingElse)
{
    MakeWork();
    SaveBinding();
    ASSERT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    const Binding saved = ReadBindingFile(bindingFile);
    ASSERT_EQ(saved.sources.size(), 1u);
    EXPECT_TRUE(saved.sources[0].header);
    EXPECT_EQ(saved.sources[0].path, header);
    ASSERT_EQ(saved.routines.size(), 2u);
    const RoutineBinding& addNumbers = saved.routines[0];
    EXPECT_EQ(addNumbers.exportName, "AddNumbers");
    EXPECT_FALSE(addNumbers.hasKind);  // the header's Function
    EXPECT_TRUE(addNumbers.hasParms);
    EXPECT_EQ(addNumbers.parms, AddNumbersText);
    const RoutineBinding& closeTool = saved.routines[1];
    EXPECT_EQ(closeTool.exportName, "CloseTool");
    EXPECT_TRUE(closeTool.hasKind);
    EXPECT_EQ(closeTool.kind, "Procedure");
    EXPECT_EQ(closeTool.parms, CloseToolText);
    // The file names the header beside it by its name alone: it moves with the project.
    EXPECT_NE(ReadFileBytes(bindingFile).find("files = [ 'tools.h' ]"), std::string::npos) << ReadFileBytes(bindingFile);

    // The library's next version: the header declares ResetTool now and SetMode differently.
    WriteFileBytes(header, std::string(Header) + "void ResetTool(void);\n");
    std::string next = ReadFileBytes(header);
    next.replace(next.find("int mode"), 8, "long mode, int flags");
    WriteFileBytes(header, next);
    OpenBinding(bindingFile);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(Cell(0, 5), "Procedure");  // ResetTool, from the header
    EXPECT_EQ(Cell(3, 6), "(mode: LongInt; flags: LongInt); cdecl;");
    EXPECT_EQ(Cell(3, 1), AddNumbersText);
    EXPECT_EQ(Cell(0, 2), "Procedure");
    EXPECT_EQ(Cell(3, 2), CloseToolText);
}

// Open Binding with table changes not saved asks first, as Open does:
// Cancel changes nothing, Discard opens the file.
TEST_F(BindingFiles, OpenBindingAsksBeforeUnsavedWorkIsLost)
{
    MakeWork();
    SaveBinding();
    Press(Qt::LeftButton, CellCentre(3, 3));
    Type("(x: Byte); cdecl;");
    const auto rows = Rows();
    prompts->unsavedWorkAnswer = ui::UserPrompts::UnsavedWorkAnswer::Cancel;
    OpenBinding(bindingFile);
    EXPECT_EQ(prompts->questions,
              QStringList{"The table or the unit has changes that are not saved.\nSave them before opening tools.vintrel?"});
    EXPECT_EQ(Rows(), rows);

    prompts->unsavedWorkAnswer = ui::UserPrompts::UnsavedWorkAnswer::Discard;
    OpenBinding(bindingFile);
    EXPECT_EQ(prompts->questions.size(), 2);
    EXPECT_EQ(Cell(3, 3), "");  // GetVersion, typed after the save
    EXPECT_EQ(Cell(3, 1), AddNumbersText);
}

// An undone Header is not saved; redone, it is.
TEST_F(BindingFiles, AnUndoneHeaderIsNotSaved)
{
    OpenTools();
    WriteFileBytes(header, Header);
    prompts->headerToRead = QString::fromStdString(header);
    Click(form.Header);
    form.UndoChange->trigger();
    SaveBinding();
    Binding saved = ReadBindingFile(bindingFile);
    EXPECT_TRUE(saved.sources.empty());
    EXPECT_TRUE(saved.routines.empty());

    form.RedoChange->trigger();
    SaveBinding();
    saved = ReadBindingFile(bindingFile);
    ASSERT_EQ(saved.sources.size(), 1u);
    EXPECT_EQ(saved.sources[0].path, header);
    EXPECT_TRUE(saved.routines.empty());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

// A unit read after the header: the file reads its units first, and what
// the later read changed is saved as choices, so the table comes back.
TEST_F(BindingFiles, AUnitReadAfterTheHeaderComesBackAsChoices)
{
    MakeWork();
    const std::string unit = temp.File("tools.pas");
    WriteFileBytes(unit, ToolsUnit({{6, "Function", "(mode: Word): Word"}, {3, "Function", ": Integer"}}));
    prompts->unitToRead = QString::fromStdString(unit);
    Click(form.GetSource);
    ASSERT_EQ(Cell(3, 6), "(mode: Word):Word;");  // the unit's text, over the header's
    const auto rows = Rows();
    const std::string built = Build();
    SaveBinding();
    ASSERT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    const Binding saved = ReadBindingFile(bindingFile);
    ASSERT_EQ(saved.sources.size(), 2u);
    EXPECT_FALSE(saved.sources[0].header);
    EXPECT_TRUE(saved.sources[1].header);

    OpenDll(QStringLiteral(UI_FIXTURES "/Other.dll"));
    OpenBinding(bindingFile);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Build(), built);
}

// A file that cannot be read, or that names what the DLL does not have,
// is refused naming the file, the line and the key; the window keeps its work.
TEST_F(BindingFiles, BadFileShowsItsErrorAndChangesNothing)
{
    const std::string tools = ToolsDll().toStdString();
    const struct {
        const char* text;
        std::string error;
    } cases[] = {
        {"unit = \"tools\"\ncolour = \"blue\"\n", ":2: colour: unknown key."},
        {"form = \"inline\"\n", ":1: form: expected one of \"external\", \"loader\", found \"inline\"."},
        {"[win32]\ndll = \"\"\n", ":2: win32.dll: the path is empty."},
    };
    MakeWork();
    const auto rows = Rows();
    const std::string unit = Build();
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.text);
        const std::string file = temp.File("bad.vintrel");
        WriteFileBytes(file, bad.text);
        prompts->errors.clear();
        OpenBinding(file);
        EXPECT_EQ(prompts->errors, QStringList{QString::fromStdString(file + bad.error)});
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(PaneBytes(), unit);
        EXPECT_EQ(form.CurrentDLL->text(), QStringLiteral("Tools.dll"));
    }
    // A routine no export is named by: found only once the DLL is open.
    const std::string file = temp.File("stale.vintrel");
    WriteFileBytes(file, "[win32]\ndll = \"" + tools + "\"\n\n[routines.Nothing]\nkind = \"Function\"\n");
    prompts->errors.clear();
    OpenBinding(file);
    EXPECT_EQ(prompts->errors, QStringList{QString::fromStdString(file + ":4: routines.Nothing: no export is named Nothing.")});
    EXPECT_EQ(Rows(), rows);
}

// Build from an opened binding replaces the unit the file names, and the
// notice says what the new header changed in it, as vintrel-cli build does.
TEST_F(BindingFiles, BuildWritesTheFilesUnitAndSaysWhatChanged)
{
    MakeWork();
    Build();
    const std::string unitFile = temp.File("tools.pas");
    prompts->unitToSave = QString::fromStdString(unitFile);
    Click(form.FileSave);
    SaveBinding();
    EXPECT_EQ(ReadBindingFile(bindingFile).output, unitFile);

    std::string next = Header;
    next.replace(next.find("TOOLS_MAX 8"), 11, "TOOLS_MAX 9");
    WriteFileBytes(header, next);
    OpenBinding(bindingFile);
    prompts->notices.clear();
    const std::string unit = Build();
    EXPECT_EQ(ReadFileBytes(unitFile), unit);
    EXPECT_NE(unit.find(" TOOLS_MAX = 9;"), std::string::npos);
    // The same sentences vintrel-cli build writes on standard error.
    EXPECT_TRUE(prompts->notices.contains(
        QStringLiteral("What the DLLs and headers changed in tools.pas:\nConstant changed: TOOLS_MAX: was 8, now 9")))
        << prompts->notices.join('\n').toStdString();
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

}  // namespace
}  // namespace vintrel::test
