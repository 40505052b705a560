#include <gtest/gtest.h>

#include <filesystem>

#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "support/run_process.h"
#include "table/kinds.h"
#include "table/load_dll.h"

// odd-names.dll's export names are no Pascal identifiers or clash in a unit.
// Its units, every name a Function, are compiled by Free Pascal in Delphi
// mode in every form, and run where Linux can link them: in the loader form,
// and in the external form with index clauses. Without them an external unit
// imports names with "@", which no ELF library can define, so that program
// is compiled but not linked.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;

const std::string Answers = "101\n102\n103\n104\n105\n106\n107\n108\n109\n110\n111\n112\n113\n114\n115\n116\n";

Workspace OddNamesWorkspace()
{
    Workspace workspace;
    LoadDLL(workspace, ODD_NAMES_DLL);
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        workspace.Procs.SetCell(KindColumn, row, std::string(KindFunction));
        workspace.Procs.SetCell(ParmsColumn, row, ":Integer;");
    }
    return workspace;
}

void Copy(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to);
}

// Writes the unit under the name Vintrel proposes for it, with the calling
// program, and runs Free Pascal; `link` false stops it before linking.
void BuildCallOddNames(const TempDir& dir, const UnitOptions& options, bool link)
{
    const Workspace workspace = OddNamesWorkspace();
    ASSERT_EQ(UnitIdentifier(workspace), "odd_names");
    test::WriteFileBytes(dir.File("odd_names.pas"), GenerateUnit(workspace, options));
    Copy(std::string(ODD_NAMES_DIR) + "/call_odd_names.pas", dir.File("call_odd_names.pas"));
    std::vector<std::string> command = {FPC_PROGRAM, "-Mdelphi", "-Fl" + dir.Path(), "call_odd_names.pas"};
    if (!options.UseExternal) {
        Copy(std::string(FPC_FIXTURE_DIR) + "/windows.pas", dir.File("windows.pas"));
        command.push_back("-dLOADER");
    }
    if (link) {
        // The names the program loads and the linker looks for.
        Copy(ODD_NAMES_LIBRARY, dir.File("odd-names.DLL"));
        Copy(ODD_NAMES_LIBRARY, dir.File("libodd-names.DLL.so"));
    } else {
        command.push_back("-Cn");
    }
    const ProcessResult build = RunProcess(command, dir.Path());
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
}

ProcessResult RunCallOddNames(const TempDir& dir)
{
    return RunProcess({"env", "LD_LIBRARY_PATH=" + dir.Path(), dir.File("call_odd_names")}, dir.Path());
}

TEST(OddNamesUnit, ExternalUnitWithIndexCallsEveryRoutineThroughItsIdentifier)
{
    for (const bool useStdCall : {false, true}) {
        SCOPED_TRACE(std::string("stdcall ") + (useStdCall ? "on" : "off"));
        const TempDir dir;
        BuildCallOddNames(dir, {.UseExternal = true, .UseIndex = true, .UseStdCall = useStdCall}, true);
        const ProcessResult run = RunCallOddNames(dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, Answers);
    }
}

TEST(OddNamesUnit, ExternalUnitWithNameClausesCompiles)
{
    for (const bool useStdCall : {false, true}) {
        SCOPED_TRACE(std::string("stdcall ") + (useStdCall ? "on" : "off"));
        const TempDir dir;
        BuildCallOddNames(dir, {.UseExternal = true, .UseIndex = false, .UseStdCall = useStdCall}, false);
    }
}

TEST(OddNamesUnit, LoaderUnitCallsEveryRoutineThroughItsIdentifier)
{
    for (const bool useIndex : {false, true}) {
        for (const bool useStdCall : {false, true}) {
            SCOPED_TRACE(std::string("index ") + (useIndex ? "on" : "off") + ", stdcall " + (useStdCall ? "on" : "off"));
            const TempDir dir;
            BuildCallOddNames(dir, {.UseExternal = false, .UseIndex = useIndex, .UseStdCall = useStdCall}, true);
            const ProcessResult run = RunCallOddNames(dir);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, Answers + "FreeLibrary TRUE\n");
        }
    }
}

}  // namespace
}  // namespace vintrel
