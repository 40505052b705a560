// The page's binding files, natively: saved from the page's work and opened
// with the files they name given by name, as the page's chooser gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/binding_file.h"
#include "core/exception.h"
#include "support/run_process.h"
#include "web/page_session.h"

namespace vintrel::web {
namespace {

const std::string Pair32 = test::ReadFileBytes(std::string(CLI_FIXTURES) + "/win32/Pair.dll");
const std::string Pair64 = test::ReadFileBytes(std::string(CLI_FIXTURES) + "/win64/Pair.dll");
const std::string Foo = test::ReadFileBytes(std::string(CLI_FIXTURES) + "/FOO.DLL");

std::span<const unsigned char> AsBytes(const std::string& bytes)
{
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

std::vector<std::vector<std::string>> Rows(const PageSession& session)
{
    std::vector<std::vector<std::string>> rows;
    const DeclarationTable& table = session.CurrentWorkspace().Procs;
    for (int row = 1; row < table.RowCount(); ++row)
        rows.push_back({table.Cell(KindColumn, row), table.Cell(NameColumn, row), table.Cell(ParmsColumn, row)});
    return rows;
}

const NoticeCallback Ignore = [](const std::string&) {};

// Both machines' DLLs of one file name, told apart by their machines; a
// unit read; the user's kinds and texts: the file gives the same table, options
// and unit in a new page.
TEST(PageBinding, SaveThenOpenGivesTheSameTableAndUnit)
{
    PageSession session;
    session.Open("Pair.dll", AsBytes(Pair64));
    session.OpenOther("Pair.dll", AsBytes(Pair32), Ignore);
    const std::string unit = "unit Pair;\r\ninterface\r\nFunction PairAdd(a, b: Integer): Integer; cdecl;\r\n"
                             "implementation\r\nend.\r\n";
    session.Read("pairs.pas", unit, Ignore);
    session.SetKind(2, "Procedure");
    session.SetCell(ParmsColumn, 2, "(x: Byte); stdcall;");
    const UnitOptions options{false, false, true, true};
    const std::string built = session.Build(options, Ignore);
    const auto rows = Rows(session);
    const std::string text = session.BindingText("pair.vintrel", options);

    PageSession opened;
    std::vector<std::string> notices;
    opened.OpenBinding("pair.vintrel", text,
                       {{"Pair.dll", Pair32}, {"pairs.pas", unit}, {"Pair.dll", Pair64}},
                       [&notices](const std::string& notice) { notices.push_back(notice); });
    EXPECT_EQ(Rows(opened), rows);
    ASSERT_TRUE(opened.BindingOptions());
    EXPECT_FALSE(opened.BindingOptions()->UseExternal);
    EXPECT_TRUE(opened.BindingOptions()->UseStdCall);
    EXPECT_TRUE(opened.BindingOptions()->UseFpcMode);
    EXPECT_EQ(opened.Build(options, Ignore), built);
    EXPECT_EQ(opened.Caption(), session.Caption());
    // What the DLLs and the unit give is left to them: one routine, the one edited.
    EXPECT_EQ(text.find("[routines."), text.rfind("[routines.")) << text;
    EXPECT_NE(text.find("read = [ 'pairs.pas' ]"), std::string::npos) << text;
}

// The page cannot parse C headers: a file's header entries and the modes
// that apply to their texts are kept as they are, and the notice names them.
TEST(PageBinding, KeepsAndNamesTheHeaderEntries)
{
    const std::string file = "unit = \"foo\"\n\n[win32]\ndll = \"lib/FOO.DLL\"\ndefines = [\"FOO_WIN32\"]\n\n"
                             "[header]\nfiles = [\"include/foo.h\"]\ninclude = [\"include\"]\n\n"
                             "[routines.Alpha.parameters.a]\nmode = \"var\"\n";
    PageSession session;
    std::vector<std::string> notices;
    session.OpenBinding("foo.vintrel", file, {{"FOO.DLL", Foo}},
                        [&notices](const std::string& notice) { notices.push_back(notice); });
    EXPECT_EQ(notices, std::vector<std::string>{
                           "The page cannot read C headers: foo.h kept in foo.vintrel as it is; the window or "
                           "vintrel-cli fills the rows from it, and applies the parameter modes of Alpha."});
    session.SetKind(2, "Procedure");
    // A unit read after the file's header: read first in the file saved.
    session.Read("gamma.pas", "unit foo;\r\ninterface\r\nProcedure Gamma(G: Integer);\r\nimplementation\r\nend.\r\n",
                 Ignore);

    test::TempDir temp;
    const std::string saved = temp.File("foo.vintrel");
    test::WriteFileBytes(saved, session.BindingText("foo.vintrel", {}));
    const Binding binding = ReadBindingFile(saved);
    ASSERT_EQ(binding.sources.size(), 2u);
    EXPECT_FALSE(binding.sources[0].header);
    EXPECT_EQ(binding.sources[0].path, temp.File("gamma.pas"));
    EXPECT_TRUE(binding.sources[1].header);
    EXPECT_EQ(binding.sources[1].path, temp.File("include/foo.h"));
    EXPECT_EQ(binding.include, std::vector<std::string>{temp.File("include")});
    EXPECT_EQ(binding.win32.defines, std::vector<std::string>{"FOO_WIN32"});
    EXPECT_EQ(binding.dll, temp.File("lib/FOO.DLL"));
    EXPECT_EQ(binding.unit, "foo");
    ASSERT_EQ(binding.routines.size(), 2u);
    const auto routine = [&binding](const std::string& name) {
        for (const RoutineBinding& routine : binding.routines)
            if (routine.exportName == name)
                return routine;
        ADD_FAILURE() << "no routine " << name;
        return RoutineBinding{};
    };
    EXPECT_EQ(routine("Beta").kind, "Procedure");
    EXPECT_TRUE(routine("Beta").parameters.empty());
    const RoutineBinding alpha = routine("Alpha");
    EXPECT_FALSE(alpha.hasKind);
    ASSERT_EQ(alpha.parameters.size(), 1u);
    EXPECT_EQ(alpha.parameters[0].mode.mode, "var");
}

// A file named by the binding file and not given is named, and nothing changes.
TEST(PageBinding, AFileNotGivenIsNamedAndChangesNothing)
{
    PageSession session;
    session.Open("FOO.DLL", AsBytes(Foo));
    session.SetKind(1, "Function");
    const auto rows = Rows(session);
    try {
        session.OpenBinding("foo.vintrel", "[win32]\ndll = \"lib/FOO.DLL\"\n", {{"foo.pas", "unit foo;"}}, Ignore);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "foo.vintrel names lib/FOO.DLL: give FOO.DLL with it");
    }
    EXPECT_EQ(Rows(session), rows);
    EXPECT_FALSE(session.BindingOptions());
}

}  // namespace
}  // namespace vintrel::web
