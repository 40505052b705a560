#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_process.h"

// What a new version of a library changes in its binding, said by build when
// it replaces a unit and by diff: the test library libver
// (fixtures/libver.h) in two versions, built by mingw-w64.

namespace vintrel {
namespace {

const std::string Version1 = std::string(CLI_FIXTURES) + "/v1/libver.dll";
const std::string Version2 = std::string(CLI_FIXTURES) + "/v2/libver.dll";
const std::string Header = std::string(CLI_SOURCE_FIXTURES) + "/libver.h";
const std::string Version1Win32 = std::string(CLI_FIXTURES) + "/v1/win32/libver.dll";
const std::string Version2Win32 = std::string(CLI_FIXTURES) + "/v2/win32/libver.dll";

test::ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args);
}

// The binding of one version: its DLL, the header read for it, and a text
// for lv_old, which the second version drops.
std::string Binding(const std::string& dll, bool second)
{
    return "output = \"libver.pas\"\n[win64]\ndll = \"" + dll + "\"\n[header]\nfiles = [\"" + Header + "\"]\n" +
           (second ? "defines = [\"LV_V2\"]\n" : "") + "[routines.lv_old]\nparms = \":LongInt; cdecl;\"\n";
}

// Exactly what libver.h's second version changes (see its comment): lv_rec
// grows by one int from 8 to 12 bytes, lv_scale takes a factor, LV_VERSION
// is 2, and the choice for lv_old finds no routine.
const std::vector<std::string> Changes = {
    "vintrel-cli: Routines added: 1: lv_new",
    "vintrel-cli: Routines removed: 1: lv_old",
    "vintrel-cli: Heading changed: lv_scale: was \"Function lv_scale(a: LongInt):LongInt; cdecl;\", now \"Function "
    "lv_scale(a: LongInt; factor: LongInt):LongInt; cdecl;\"",
    "vintrel-cli: Record changed: lv_rec: was 8 bytes, now 12 bytes",
    "vintrel-cli: Constant changed: LV_VERSION: was 1, now 2",
};
const std::string StaleOverride = "vintrel-cli: Override no longer applies: routines.lv_old: no export is named lv_old";

std::vector<std::string> ReportLines(const std::string& err)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = err.substr(start, end - start);
        for (const char* kind : {"Routines ", "Heading ", "Record ", "Constant ", "Machines ", "Override "})
            if (line.rfind(std::string("vintrel-cli: ") + kind, 0) == 0)
                lines.push_back(line);
    }
    return lines;
}

TEST(ChangeReport, BuildSaysWhatTheNewVersionChangedWhenItReplacesTheUnit)
{
    const test::TempDir dir;
    const std::string file = dir.File("libver.vintrel");
    test::WriteFileBytes(file, Binding(Version1, false));
    const test::ProcessResult first = Cli({"build", file});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(ReportLines(first.err), std::vector<std::string>()) << "no unit was there to compare";

    test::WriteFileBytes(file, Binding(Version2, true));
    const test::ProcessResult second = Cli({"build", file});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::vector<std::string> expected = Changes;
    expected.push_back(StaleOverride);
    EXPECT_EQ(ReportLines(second.err), expected) << second.err;
    EXPECT_NE(test::ReadFileBytes(dir.File("libver.pas")).find("Function lv_new:LongInt; cdecl;"), std::string::npos);

    // The same build again: nothing changed, and the choice for lv_old names no export of either.
    const test::ProcessResult again = Cli({"build", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find(file + ":7: routines.lv_old: no export is named lv_old."), std::string::npos) << again.err;
}

TEST(ChangeReport, JsonHoldsTheSameFindings)
{
    const test::TempDir dir;
    const std::string file = dir.File("libver.vintrel");
    test::WriteFileBytes(file, Binding(Version1, false));
    ASSERT_EQ(Cli({"build", file}).exitCode, 0);
    test::WriteFileBytes(file, Binding(Version2, true));
    const test::ProcessResult built = Cli({"build", file, "--json", "--check"});
    EXPECT_EQ(built.exitCode, 1) << "the unit on disk is version 1's";
    const nlohmann::json report = nlohmann::json::parse(built.out);
    EXPECT_EQ(report.at("added"), nlohmann::json({"lv_new"}));
    EXPECT_EQ(report.at("removed"), nlohmann::json({"lv_old"}));
    EXPECT_EQ(report.at("headings"),
              nlohmann::json::parse(R"([{"name":"lv_scale","old":"Function lv_scale(a: LongInt):LongInt; cdecl;",
                                        "new":"Function lv_scale(a: LongInt; factor: LongInt):LongInt; cdecl;"}])"));
    EXPECT_EQ(report.at("records"),
              nlohmann::json::parse(R"([{"name":"lv_rec","old":"8 bytes","new":"12 bytes"}])"));
    EXPECT_EQ(report.at("constants"), nlohmann::json::parse(R"([{"name":"LV_VERSION","old":"1","new":"2"}])"));
    EXPECT_EQ(report.at("staleOverrides"), nlohmann::json({"routines.lv_old: no export is named lv_old"}));
}

// A unit made without a binding file: Read takes it back, the command line gives the rest.
TEST(ChangeReport, DiffGivesTheReportForAUnitMadeWithoutABindingFile)
{
    const test::TempDir dir;
    ASSERT_EQ(Cli({"unit", Version1, "--header", Header, "-o", dir.File("libver.pas")}).exitCode, 0);
    const test::ProcessResult diff = Cli({"diff", dir.File("libver.pas"), Version2, "--header", Header, "-D", "LV_V2"});
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    EXPECT_EQ(diff.out, "");
    EXPECT_EQ(ReportLines(diff.err), Changes) << diff.err;
}

// For both machines: the second version's win32 DLL no longer exports
// lv_add (libver.c), so the unit now writes it for win64 alone; the other
// changes are the same on both machines.
TEST(ChangeReport, SaysWhichRoutinesMovedBetweenTheMachinesDLLs)
{
    const test::TempDir dir;
    const std::string old = dir.File("libver.pas");
    ASSERT_EQ(Cli({"unit", Version1, "--other", Version1Win32, "--header", Header, "-o", old}).exitCode, 0);
    const test::ProcessResult diff =
        Cli({"diff", old, Version2, "--other", Version2Win32, "--header", Header, "-D", "LV_V2", "--json"});
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    const nlohmann::json report = nlohmann::json::parse(diff.out);
    EXPECT_EQ(report.at("machines"),
              nlohmann::json::parse(R"([{"name":"lv_add","old":"Win32 and Win64","new":"Win64 only"}])"));
    EXPECT_EQ(report.at("added"), nlohmann::json({"lv_new"}));
    const test::ProcessResult lines =
        Cli({"diff", old, Version2, "--other", Version2Win32, "--header", Header, "-D", "LV_V2"});
    const std::vector<std::string> found = ReportLines(lines.err);
    EXPECT_NE(std::find(found.begin(), found.end(),
                        "vintrel-cli: Machines changed: lv_add: was Win32 and Win64, now Win64 only"),
              found.end())
        << lines.err;
}

}  // namespace
}  // namespace vintrel
