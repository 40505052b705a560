/*
 * Drives the window as a user would: it fills the table, presses Build, then saves the unit or
 * changes something in between. The fixture's constructor leaves three rows filled before each
 * test begins. Build puts the unit's text in the source pane and enables Save, which writes that
 * pane with any hand edits in it. A later change to an option or the table disables Save until the
 * next Build. Boxes and file choices go through prompts, where a test sets the answer beforehand
 * and afterwards reads what was shown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "form_fixture.h"
#include "typing.h"
#include "generator/unit_generator.h"
#include "pascal_types/unknown_types.h"
#include "support/file_size_limit.h"
#include "table/result_types.h"

namespace vintrel::test {
namespace {

// Starts each test from Tools.dll with row 1 a Function, row 6 a Procedure and row 3 a Comment.
// The texts of rows 1 and 6 agree with their kinds, so a plain Build brings no notice, and tests
// that expect one must change a row first.
class BuildAndSave : public FormTest {
protected:
    BuildAndSave()
    {
        OpenTools();
        Press(Qt::RightButton, CellCentre(0, 1), "Function");
        Press(Qt::LeftButton, CellCentre(3, 1));
        Type("(a, b: Integer): Integer");
        Press(Qt::RightButton, CellCentre(0, 6), "Procedure");
        Press(Qt::LeftButton, CellCentre(3, 6));
        Type("(Mode: Integer)");
        Press(Qt::RightButton, CellCentre(0, 3), "Comment");
    }

    // Clicks only when the box differs from the wanted state, since a click toggles it. Going
    // through a click rather than setChecked changes the option the way a user does.
    void SetOption(QCheckBox* box, bool checked)
    {
        if (box->isChecked() != checked)
            Click(box);
    }

    // Lists the names directly in the temporary folder, in whatever order the directory gives
    // them. Callers therefore compare an empty list, a single name or a size; a test with several
    // files would have to sort first.
    std::vector<std::string> FilesInTemp() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(BuildAndSave, BuildShowsTheLibrarysUnitInEveryMode)
{
    const std::vector<UnitOptions> modes = {
        {true, false, false, false}, {true, true, false, false}, {true, true, true, false},
        {false, false, true, false}, {false, true, false, false}, {true, false, false, true}, {false, false, true, true},
    };
    for (const UnitOptions& options : modes) {
        // The external form is set first, so the other three boxes are set from the same state
        // whatever the case before left behind. The case's own value for it goes in last.
        SetOption(form.UseExternal, true);
        SetOption(form.UseIndex, options.UseIndex);
        SetOption(form.UseStdCall, options.UseStdCall);
        SetOption(form.UseFpcMode, options.UseFpcMode);
        SetOption(form.UseExternal, options.UseExternal);
        Click(form.SetSource);

        EXPECT_TRUE(form.SourcePanel->isVisible());
        EXPECT_TRUE(form.FileSave->isEnabled());
        // The expected text comes from the case's options, not from the form's boxes, so a box
        // that did not reach the generator would show here.
        EXPECT_EQ(PaneBytes(), GenerateUnit(form.CurrentWorkspace(), options))
            << options.UseExternal << options.UseIndex << options.UseStdCall << options.UseFpcMode;
        // Checked apart from the comparison above, which would also hold if both texts lacked the
        // directive.
        EXPECT_EQ(PaneBytes().find("{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}") != std::string::npos, options.UseFpcMode);
    }
    EXPECT_TRUE(prompts->notices.isEmpty());
}

// A loader unit cannot pass variable arguments on: the notice box says which
// form the routine takes instead; an external unit needs no word.
TEST_F(BuildAndSave, LoaderBuildTellsOfVariadicRoutinesDeclaredExternal)
{
    // Typing replaces the text the fixture gave row 1, which makes AddNumbers the one variadic
    // routine. The external build comes first to show that the text alone brings no notice.
    Press(Qt::LeftButton, CellCentre(3, 1));
    Type("(a: PAnsiChar): Integer; cdecl; varargs");
    Click(form.SetSource);
    EXPECT_TRUE(prompts->notices.isEmpty());

    SetOption(form.UseExternal, false);
    Click(form.SetSource);
    UnitNotes notes;
    EXPECT_EQ(PaneBytes(), GenerateUnit(form.CurrentWorkspace(), {.UseExternal = false}, &notes));
    // One routine is counted, row 1. The notice is then expected in the library's own words plus a
    // full stop, so a change of wording there does not break this test.
    ASSERT_EQ(notes.importedAtStart, 1);
    EXPECT_EQ(prompts->notices, QStringList{QString::fromStdString(ImportedAtStartNote(notes) + ".")});
}

// A text naming a type nothing declares gives a unit that does not compile:
// the notice box names the type, and the unit is built all the same.
TEST_F(BuildAndSave, BuildNamesTypesTheUnitDoesNotSeeDeclared)
{
    Press(Qt::LeftButton, CellCentre(3, 1));
    Type("(a: TWidget; b: Integer): Integer");
    Click(form.SetSource);
    UnitNotes notes;
    EXPECT_EQ(PaneBytes(), GenerateUnit(form.CurrentWorkspace(), {.UseExternal = true}, &notes));
    // Integer is in the same text but not in the list: only the undeclared TWidget is named.
    ASSERT_EQ(notes.unknownTypes, std::vector<std::string>{"TWidget"});
    EXPECT_EQ(prompts->notices, QStringList{QString::fromStdString(UnknownTypesNote(notes.unknownTypes) + ".")});
}

// A Procedure row whose text gives a result type and a Function row whose
// text gives none make a unit that does not compile: the window says so in
// the library's words, naming the rows, and builds the unit all the same.
TEST_F(BuildAndSave, BuildNamesRowsWhoseKindAndResultTypeDisagree)
{
    // Only the kinds are swapped and the texts stay. Row 1 still ends in ": Integer" but is now a
    // Procedure, and row 6 has no result type but is now a Function, which gives one note for each
    // row.
    Press(Qt::RightButton, CellCentre(0, 1), "Procedure");
    Press(Qt::RightButton, CellCentre(0, 6), "Function");
    Click(form.SetSource);
    QStringList expected;
    for (const std::string& note : KindAndResultNotes(form.CurrentWorkspace()))
        expected << QString::fromStdString(note + ".");
    ASSERT_EQ(expected.size(), 2);
    EXPECT_TRUE(expected[0].endsWith(": 1: AddNumbers.")) << expected[0].toStdString();
    EXPECT_TRUE(expected[1].endsWith(": 1: SetMode.")) << expected[1].toStdString();
    EXPECT_EQ(prompts->notices, expected);
    EXPECT_TRUE(form.FileSave->isEnabled());

    Press(Qt::RightButton, CellCentre(0, 1), "Function");
    Press(Qt::RightButton, CellCentre(0, 6), "Procedure");
    Click(form.SetSource);
    // The prompts keep earlier notices, so still two means that the build with the kinds put right
    // added none.
    EXPECT_EQ(prompts->notices.size(), 2);
}

// Build replaces the whole pane, so a line added by hand is gone after the next one and does not
// pile up.
TEST_F(BuildAndSave, BuildingTwiceGivesTheSameText)
{
    Click(form.SetSource);
    const std::string first = PaneBytes();
    form.Source->append(QStringLiteral("\r\nedited by hand"));
    Click(form.SetSource);
    EXPECT_EQ(PaneBytes(), first);
}

// The unit goes beside its DLL unless the user saved one elsewhere: then
// there, as the next unit most likely goes where the last went.
TEST_F(BuildAndSave, SaveProposesTheFolderOfTheLastSaveElseTheDlls)
{
    const QString dllFolder = QFileInfo(ToolsDll()).absolutePath();
    Click(form.SetSource);
    // An empty answer cancels the save, but the proposed name has been recorded by then. The first
    // proposal can so be read without a save that would set the folder.
    prompts->unitToSave.clear();
    Click(form.FileSave);
    EXPECT_EQ(prompts->proposedSaveName, dllFolder + "/Tools");

    const QString saveFolder = QString::fromStdString(temp.Path());
    prompts->unitToSave = saveFolder + "/Tools.pas";
    Click(form.FileSave);
    // The second save is needed because a name is proposed before its own save is done: only this
    // one can propose the folder the first wrote to.
    Click(form.FileSave);
    EXPECT_EQ(prompts->proposedSaveName, saveFolder + "/Tools");
    // Another DLL keeps the folder of the last save.
    OpenDll(QStringLiteral(UI_FIXTURES "/Other.dll"));
    // A new DLL needs its own build before Save. The proposal then takes the folder from the last
    // save and the name from the new DLL: Other in place of Tools.
    Click(form.SetSource);
    prompts->unitToSave.clear();
    Click(form.FileSave);
    EXPECT_EQ(prompts->proposedSaveName, saveFolder + "/Other");
}

// A hand edit, unlike a changed option, leaves Save enabled, and the file gets the edit too.
TEST_F(BuildAndSave, SaveProposesTheDllNameAndWritesThePaneByteForByte)
{
    Click(form.SetSource);
    form.Source->append(QStringLiteral("\r\n{ caf\u00e9\u00a0\u00ff }"));
    const std::string expected = PaneBytes();
    // Each of the three characters must be one byte in the pane: e9, a0 and ff. In UTF-8 each
    // would take two, such as c3 a9 for the first.
    ASSERT_NE(expected.find("{ caf\xe9\xa0\xff }"), std::string::npos);
    const std::string file = temp.File("TOOLS.PAS");
    prompts->unitToSave = QString::fromStdString(file);

    Click(form.FileSave);

    EXPECT_EQ(prompts->proposedSaveName, QFileInfo(ToolsDll()).absolutePath() + "/Tools");
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_EQ(prompts->informations, QStringList{"Unit saved as " + QString::fromStdString(file)});
}

// A hyphen cannot stand in a Pascal unit name, so my-tools becomes my_tools both in the Unit line
// and in the proposed file name. The two must agree, because a compiler looks for a unit in a file
// of its name.
TEST_F(BuildAndSave, SaveProposesTheUnitsNameWhenTheDllNameIsNoIdentifier)
{
    const std::string dll = temp.File("my-tools.dll");
    std::filesystem::copy_file(ToolsDll().toStdString(), dll);
    OpenDll(QString::fromStdString(dll));
    Click(form.SetSource);
    prompts->unitToSave = QString::fromStdString(temp.File("my_tools.pas"));

    Click(form.FileSave);

    EXPECT_EQ(prompts->proposedSaveName, QString::fromStdString(temp.Path()) + "/my_tools");
    EXPECT_NE(ReadFileBytes(temp.File("my_tools.pas")).find("Unit my_tools;"), std::string::npos);
}

// An emptied pane is still a text to save: the file is made with no bytes and the user is told as
// usual.
TEST_F(BuildAndSave, AnEmptiedPaneSavesAnEmptyFile)
{
    Click(form.SetSource);
    form.Source->clear();
    const std::string file = temp.File("EMPTY.PAS");
    prompts->unitToSave = QString::fromStdString(file);
    Click(form.FileSave);
    EXPECT_EQ(ReadFileBytes(file), "");
    EXPECT_EQ(prompts->informations.size(), 1);
}

// A null file name stands for a cancelled dialog. Nothing may follow it: no file, not even a
// temporary one, and no box.
TEST_F(BuildAndSave, CancelledSaveWritesNothing)
{
    Click(form.SetSource);
    prompts->unitToSave = QString();
    Click(form.FileSave);
    EXPECT_TRUE(FilesInTemp().empty());
    EXPECT_EQ(prompts->BoxesShown(), 0);
}

TEST_F(BuildAndSave, ACharacterWithoutASingleByteFormCannotBeTypedSoSaveWritesWhatWasTyped)
{
    Click(form.SetSource);
    // Moves the caret to the end, because the check below looks at the pane's last bytes.
    form.Source->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    form.Source->setFocus();
    TypeCharacters(form.Source, QStringLiteral("{ \u20ac\u00e9 }"));
    const std::string expected = PaneBytes();
    // Six characters are typed and five bytes arrive: the euro sign is dropped and the e with its
    // accent becomes e9. As it never enters the pane, Save has nothing it cannot write.
    ASSERT_TRUE(expected.ends_with("{ \xe9 }")) << expected.substr(expected.size() - 10);
    const std::string file = temp.File("TOOLS.PAS");
    prompts->unitToSave = QString::fromStdString(file);

    Click(form.FileSave);

    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(BuildAndSave, AFailingWriteKeepsTheOldFileAndLeavesNoPartialFile)
{
    Click(form.SetSource);
    const std::string file = temp.File("TOOLS.PAS");
    WriteFileBytes(file, "old content");
    prompts->unitToSave = QString::fromStdString(file);
    // The unit must be longer than the limit set below, or the write would fit and nothing would
    // fail.
    ASSERT_GT(PaneBytes().size(), 64u);
    {
        // The limit lasts only for this block, so the checks after it run without it.
        const FileSizeLimit limit(64);
        Click(form.FileSave);
    }

    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_EQ(prompts->errors[0],
              QString::fromStdString("Couldn't write file " + file + ": " + std::strerror(EFBIG) + "."));
    EXPECT_TRUE(prompts->informations.isEmpty());
    EXPECT_EQ(ReadFileBytes(file), "old content");
    // The old file alone is left, so the partly written temporary file was removed after the
    // failure.
    EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"TOOLS.PAS"});
}

// With no room for a temporary file beside it, an existing unit must not be
// written in place: the box names the file and the system's reason.
TEST_F(BuildAndSave, ASaveThatCannotBeAtomicKeepsTheOldFileAndSaysWhy)
{
    Click(form.SetSource);
    // The name has 244 characters, within the 255 bytes usual for a Linux file name, so the old
    // file can be made. A temporary name built by lengthening it goes over, and the save fails
    // with ENAMETOOLONG.
    const std::string file = temp.File(std::string(240, 'T') + ".PAS");
    WriteFileBytes(file, "old content");
    prompts->unitToSave = QString::fromStdString(file);

    Click(form.FileSave);

    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_EQ(prompts->errors[0], QString::fromStdString("Couldn't make a temporary file beside " + file + ": " +
                                                         std::strerror(ENAMETOOLONG) + "."));
    EXPECT_TRUE(prompts->informations.isEmpty());
    EXPECT_EQ(ReadFileBytes(file), "old content");
    EXPECT_EQ(FilesInTemp().size(), 1u);
}

// Save writes only what Build would write now.
TEST_F(BuildAndSave, AChangedOptionOrTableDisablesSaveUntilTheNextBuild)
{
    // The changes run in this order on one window and add up; each is preceded by a build that
    // enables Save again. Undo needs an earlier table change to take back, and that counts as a
    // change too.
    const std::vector<std::function<void()>> changes = {
        [this] { Click(form.UseStdCall); },
        [this] { Click(form.UseExternal); },
        [this] { Press(Qt::RightButton, CellCentre(0, 2), "Procedure"); },
        [this] {
            Press(Qt::LeftButton, CellCentre(3, 2));
            Type("(x: Byte)");
            // Pressing another row closes the editor, so this case tests a finished edit; the test
            // after this one covers an open one.
            Press(Qt::LeftButton, CellCentre(3, 5));
        },
        [this] { form.UndoChange->trigger(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Click(form.SetSource);
        ASSERT_TRUE(form.FileSave->isEnabled());
        changes[i]();
        EXPECT_FALSE(form.FileSave->isEnabled());
    }
    Click(form.SetSource);
    prompts->unitToSave = QString::fromStdString(temp.File("Tools.pas"));
    Click(form.FileSave);
    // After all the changes, one build is enough: the file matches the table and the boxes as they
    // now stand.
    EXPECT_EQ(ReadFileBytes(temp.File("Tools.pas")), GenerateUnit(form.CurrentWorkspace(), form.CheckedOptions()));
}

// Ctrl+S while a cell is edited ends the edit first: the table changed.
TEST_F(BuildAndSave, SaveWithAnEditOpenAsksForABuild)
{
    Click(form.SetSource);
    Press(Qt::LeftButton, CellCentre(3, 2));
    Type("(x: Byte)");
    ASSERT_NE(form.Procs->CellEditor(), nullptr);
    // A file name is ready, so a save that wrongly went ahead would leave a file for the check
    // below to find.
    prompts->unitToSave = QString::fromStdString(temp.File("Tools.pas"));
    // The offscreen platform gives the window back no focus after a menu.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->notices.size(), 1);
    EXPECT_FALSE(std::filesystem::exists(temp.File("Tools.pas")));
    EXPECT_FALSE(form.FileSave->isEnabled());
}

}  // namespace
}  // namespace vintrel::test
