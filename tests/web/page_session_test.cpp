// The page's session, natively: what the page's commands do to the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"
#include "support/pe_builder.h"
#include "support/run_process.h"
#include "web/page_session.h"

namespace vintrel::web {
namespace {

const std::string FooDll = std::string(CLI_FIXTURES) + "/FOO.DLL";

std::span<const unsigned char> AsBytes(const std::string& bytes)
{
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

std::vector<std::string> Column(const PageSession& session, int col)
{
    std::vector<std::string> texts;
    const DeclarationTable& table = session.CurrentWorkspace().Procs;
    for (int row = 1; row < table.RowCount(); ++row)
        texts.push_back(table.Cell(col, row));
    return texts;
}

TEST(PageSession, AFileTheScannerRefusesLeavesEverythingAsItWas)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    session.SetKind(2, "Procedure");
    session.SetCell(ParmsColumn, 2, "(A: Integer)");

    try {
        session.Open("notes.dll", AsBytes("This is no library.\n"));
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "notes.dll is not a DLL: Not a MZ file");
    }
    EXPECT_EQ(session.CurrentWorkspace().CurrentDLL, "FOO.DLL");
    EXPECT_EQ(session.UnitName(), "FOO");
    EXPECT_EQ(Column(session, NameColumn), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
    EXPECT_EQ(Column(session, KindColumn), (std::vector<std::string>{"", "Procedure", "", "", ""}));
    EXPECT_EQ(Column(session, ParmsColumn), (std::vector<std::string>{"", "(A: Integer)", "", "", ""}));
}

// Other Machine in the page: the rows of both DLLs, the caption naming both,
// the report as the window's notice; a new Open drops the other DLL.
TEST(PageSession, OtherMachinesDllOpensBesideTheOpenOne)
{
    PageSession session;
    const std::string pair32 = test::ReadFileBytes(std::string(CLI_FIXTURES) + "/win32/Pair.dll");
    const std::string pair64 = test::ReadFileBytes(std::string(CLI_FIXTURES) + "/win64/Pair.dll");
    session.Open("pair32.dll", AsBytes(pair32));
    std::vector<std::string> notices;
    session.OpenOther("pair64.dll", AsBytes(pair64), [&](const std::string& notice) { notices.push_back(notice); });
    // Each DLL with its machine, as the notice names them.
    EXPECT_EQ(session.Caption(), "pair32.dll (Win32) + pair64.dll (Win64)");
    // The fixture's pair as objdump -p lists it (see tests/cli's both-machine test).
    EXPECT_EQ(notices, std::vector<std::string>{"5 routines in pair32.dll (Win32) and pair64.dll (Win64): 3 exported "
                                                "under different names, 2 at different ordinals.\nOnly the Win64 DLL "
                                                "exports PairWide."});
    EXPECT_EQ(Column(session, NameColumn),
              (std::vector<std::string>{"PairFast", "PairAdd", "PairNeg", "PairVoid", "PairWide"}));

    session.Open("pair64.dll", AsBytes(pair64));
    EXPECT_EQ(session.Caption(), "pair64.dll");
    EXPECT_FALSE(session.CurrentWorkspace().Machines.Open());
}

TEST(PageSession, WritesOnlyTheKindAndParameterCellsOfDataRows)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    session.SetCell(NameColumn, 1, "Renamed");
    session.SetCell(IndexColumn, 1, "9");
    session.SetCell(ParmsColumn, 0, "header");
    session.SetCell(ParmsColumn, 6, "beyond the last row");
    session.SetKind(0, "Function");
    session.SetKind(6, "Function");
    session.SetCell(KindColumn, 5, "Comment");
    session.SetCell(ParmsColumn, 5, "obsolete");

    const DeclarationTable& table = session.CurrentWorkspace().Procs;
    EXPECT_EQ(table.Cell(NameColumn, 1), "Alpha");
    EXPECT_EQ(table.Cell(IndexColumn, 1), "0");
    EXPECT_EQ(table.Cell(ParmsColumn, 0), "Parms");
    EXPECT_EQ(table.Cell(KindColumn, 0), "Proc/Func");
    EXPECT_EQ(table.Cell(ParmsColumn, 6), "");
    EXPECT_EQ(table.RowCount(), 6);
    EXPECT_EQ(Column(session, KindColumn), (std::vector<std::string>{"", "", "", "", "Comment"}));
    EXPECT_EQ(Column(session, ParmsColumn), (std::vector<std::string>{"", "", "", "", "obsolete"}));
}

// The page splits a column at the ends it is given: empty cells, a Latin-1
// byte and a NUL byte must keep their rows.
TEST(PageSession, HandsAColumnOverAsItsTextsAndWhereEachEnds)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    session.SetCell(ParmsColumn, 2, "(A: Integer)");
    session.SetCell(ParmsColumn, 4, std::string("\xE9\0x", 3));

    const PageSession::ColumnTexts parms = session.Column(ParmsColumn);
    EXPECT_EQ(parms.texts, std::string("(A: Integer)\xE9\0x", 15));
    EXPECT_EQ(parms.ends, (std::vector<std::uint32_t>{0, 12, 12, 15, 15}));
    EXPECT_EQ(session.Column(NameColumn).texts, "AlphaBetaDeltaEpsilonGamma");
}

TEST(PageSession, ReadsAUnitFromItsBytesAndBuildsWhatTheCommandLineWrites)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    const test::TempDir dir;
    const std::string unit = dir.File("FOO.pas");
    const std::string decls = std::string(CLI_SOURCE_FIXTURES) + "/foo.decls";
    ASSERT_EQ(test::RunProcess({test::CliPath(), "unit", FooDll, "--decls", decls, "-o", unit}).exitCode, 0);

    std::vector<std::string> notices;
    session.Read("FOO.pas", test::ReadFileBytes(unit), [&](const std::string& notice) { notices.push_back(notice); });
    EXPECT_TRUE(notices.empty());
    const test::ProcessResult cli = test::RunProcess({test::CliPath(), "unit", FooDll, "--read", unit, "--loader"});
    ASSERT_EQ(cli.exitCode, 0);
    EXPECT_EQ(session.Build({false, false, false}, [](const std::string& n) { ADD_FAILURE() << n; }), cli.out);

    session.Read("notes.pas", "program Notes;\r\nbegin\r\nend.\r\n",
                 [&](const std::string& notice) { notices.push_back(notice); });
    EXPECT_EQ(notices, (std::vector<std::string>{"UNIT not found"}));
}

// The notices of the page's Build with row 2, Beta, given `kind` and `parms`,
// and vintrel-cli's standard error for the same row in a declarations list.
struct BuildNotes {
    std::vector<std::string> page;
    std::string cli;
};

BuildNotes BuildBeta(PageSession& session, const std::string& kind, const std::string& parms, bool loader)
{
    BuildNotes notes;
    session.SetCell(KindColumn, 2, kind);
    session.SetCell(ParmsColumn, 2, parms);
    session.Build({!loader, false, false}, [&](const std::string& notice) { notes.page.push_back(notice); });
    const test::TempDir dir;
    const std::string decls = dir.File("beta.decls");
    test::WriteFileBytes(decls, kind + "\tBeta\t" + parms + "\n");
    std::vector<std::string> command = {test::CliPath(), "unit", FooDll, "--decls", decls};
    if (loader)
        command.push_back("--loader");
    const test::ProcessResult cli = test::RunProcess(command);
    EXPECT_EQ(cli.exitCode, 0);
    notes.cli = cli.err;
    return notes;
}

// The page tells what the window tells after a Read and a Build: the notes
// vintrel-cli writes on standard error.
TEST(PageSession, NoticesAHeadingWithoutARowAndARoutineImportedAtStart)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    std::vector<std::string> notices;
    const auto keep = [&](const std::string& notice) { notices.push_back(notice); };
    session.Read("FOO.pas", "Unit FOO;\r\nInterface\r\nProcedure Omega;\r\nImplementation\r\nend.\r\n", keep);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Omega"), std::string::npos) << notices[0];

    const BuildNotes built = BuildBeta(session, "Procedure", "(fmt: PChar); cdecl; varargs;", true);
    ASSERT_EQ(built.page.size(), 1u);
    EXPECT_NE(built.cli.find(built.page[0].substr(0, built.page[0].size() - 1)), std::string::npos) << built.cli;
}

// A Build of a text naming a type nothing declares says which, as
// vintrel-cli does on standard error.
TEST(PageSession, BuildNamesTypesTheUnitDoesNotSeeDeclared)
{
    PageSession session;
    const std::string dll = test::ReadFileBytes(FooDll);
    session.Open("FOO.DLL", AsBytes(dll));
    const BuildNotes built = BuildBeta(session, "Function", "(w: TWidget):LongInt; cdecl;", false);
    ASSERT_EQ(built.page.size(), 1u);
    EXPECT_NE(built.page[0].find(": 1: TWidget."), std::string::npos) << built.page[0];
    EXPECT_EQ(built.cli, "vintrel-cli: " + built.page[0].substr(0, built.page[0].size() - 1) + "\n");
}

// A DLL with an export directory but no names: no row to give a kind, and
// the page says so at Open; a Build then says the unit declares no routine.
TEST(PageSession, ADllWithoutNamesListsNoRowAndSaysSo)
{
    using test::PeBuilder;
    const std::string dll =
        PeBuilder(test::PeFormat::Pe32Plus).AddSection(test::PeSection(0x1000, test::PeExportDirectory{})).Build().bytes;
    PageSession session;
    std::vector<std::string> notices;
    const auto keep = [&](const std::string& notice) { notices.push_back(notice); };
    session.Open("nameless.dll", AsBytes(dll), keep);
    EXPECT_EQ(notices, (std::vector<std::string>{"nameless.dll exports no names."}));
    session.SetKind(1, "Procedure");
    EXPECT_EQ(session.CurrentWorkspace().Procs.Cell(KindColumn, 1), "");

    notices.clear();
    EXPECT_EQ(session.Build({true, false, false}, keep).find("name ''"), std::string::npos);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("No row is a Function or a Procedure", 0), 0u) << notices[0];
}

}  // namespace
}  // namespace vintrel::web
