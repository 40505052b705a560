#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"
#include "table/kinds.h"
#include "table/load_dll.h"

// Units for DLLs whose names are no Pascal identifiers, compiled by Free
// Pascal for Windows under the file names Vintrel proposes for them.
// odd-names.dll (built from a .def) exports names that are no identifiers or
// clash in a unit; each routine answers with 100 + its ordinal. The programs
// call every routine through its identifier under Wine, the 32-bit ones under
// the 32-bit Wine; the 32-bit ones' import tables are read back too, as the
// exact names and ordinals they import.

namespace vintrel {
namespace {

using test::ImportedRoutine;
using test::ProcessResult;
using test::TargetName;
using test::TempDir;
using test::WindowsTarget;

struct OddExport {
    std::string name;
    std::uint32_t ordinal;
    std::string external;  // its identifier in the external form
    std::string loader;    // and in the loader form
};

const std::string A127(127, 'a');
const std::string A126(126, 'a');

// In the order of their ordinals.
const std::vector<OddExport> OddExports = {
    {"div", 1, "div_", "div_"},
    {"raise", 2, "raise_", "raise_"},
    {"??0X@@QAE@XZ", 3, "__0X__QAE_XZ", "__0X__QAE_XZ"},
    {"_f@8", 4, "f_1", "f_1"},
    {"@f@8", 5, "f", "f"},
    {"RunDll@ShimW", 6, "RunDll_ShimW", "RunDll_ShimW"},
    {"$I10_OUTPUT", 7, "_I10_OUTPUT", "_I10_OUTPUT"},
    {"a.b", 8, "a_b", "a_b"},
    {"foo", 9, "foo_1", "foo_2"},
    {"_foo", 10, "_foo", "_foo_1"},
    {"FreeLibrary", 11, "FreeLibrary", "FreeLibrary_1"},
    {"Foo", 12, "Foo", "Foo"},
    {A127 + "bcd", 13, A126, A126},
    {A127 + "efg", 14, A126.substr(0, 124) + "_1", A126.substr(0, 124) + "_1"},
    {"it's", 15, "it_s", "it_s"},
    {"Plain", 16, "Plain", "Plain"},
};

// The DLL's table as Open leaves it, every name a parameterless Function.
Workspace OddNamesWorkspace(const std::string& dll)
{
    Workspace workspace;
    LoadDLL(workspace, dll);
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        workspace.Procs.SetCell(KindColumn, row, std::string(KindFunction));
        workspace.Procs.SetCell(ParmsColumn, row, ":Integer;");
    }
    return workspace;
}

struct OddCase {
    bool loader;
    bool index;
    bool stdcall;
};

std::string CaseName(const OddCase& c)
{
    return std::string(c.loader ? "loader" : "external") + (c.index ? "_index" : "") + (c.stdcall ? "_stdcall" : "");
}

void PrintTo(const OddCase& c, std::ostream* out)
{
    *out << CaseName(c);
}

class OddNamesOnWindows : public testing::TestWithParam<OddCase> {
protected:
    // The DLL, its unit saved as odd_names.pas and a program printing what
    // every routine answers, compiled for `target` in `folder`; the program's path.
    std::string BuildProgram(WindowsTarget target, const std::string& dll)
    {
        const OddCase& c = GetParam();
        const std::string folder = dir_.File(TargetName(target));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(dll, folder + "/odd-names.dll");
        const Workspace workspace = OddNamesWorkspace(folder + "/odd-names.dll");
        EXPECT_EQ(UnitIdentifier(workspace), "odd_names");
        test::WriteFileBytes(folder + "/odd_names.pas",
                             GenerateUnit(workspace, {.UseExternal = !c.loader, .UseIndex = c.index, .UseStdCall = c.stdcall}));

        std::string calls;
        for (const OddExport& e : OddExports)
            calls += "    WriteLn(" + (c.loader ? e.loader : e.external) + ");\n";
        const std::string program = folder + "/call_odd_names.pas";
        test::WriteFileBytes(program, "program call_odd_names;\n\nuses SysUtils, odd_names;\n\nbegin\n  try\n" + calls +
                                          "  except\n    on E: Exception do\n      WriteLn(E.ClassName, ': ', "
                                          "E.Message);\n  end;\nend.\n");
        const ProcessResult build = test::CompileForWindows(target, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        return program;
    }

    void ExpectProgramCallsEveryRoutineThroughItsIdentifier(WindowsTarget target, const std::string& dll)
    {
        const std::string exe = test::ExeOf(BuildProgram(target, dll));
        ASSERT_TRUE(std::filesystem::exists(exe));

        const ProcessResult run = test::RunUnderWine(target, exe);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string answers;
        for (const OddExport& e : OddExports)
            answers += std::to_string(100 + e.ordinal) + "\r\n";
        EXPECT_EQ(run.out, answers);
    }

    TempDir dir_;
};

TEST_P(OddNamesOnWindows, Win64ProgramCallsEveryRoutineThroughItsIdentifier)
{
    ExpectProgramCallsEveryRoutineThroughItsIdentifier(WindowsTarget::Win64, ODD_NAMES_DLL_X86_64);
}

TEST_P(OddNamesOnWindows, Win32WineProgramCallsEveryRoutineThroughItsIdentifier)
{
    ExpectProgramCallsEveryRoutineThroughItsIdentifier(WindowsTarget::Win32, ODD_NAMES_DLL_I686);
}

TEST_P(OddNamesOnWindows, Win32ProgramImportsEveryRoutineByItsExactNameOrOrdinal)
{
    const OddCase& c = GetParam();
    const std::string exe = test::ExeOf(BuildProgram(WindowsTarget::Win32, ODD_NAMES_DLL_I686));
    ASSERT_TRUE(std::filesystem::exists(exe));

    std::vector<ImportedRoutine> fromDll;
    for (const ImportedRoutine& import : test::ImportsOf(WindowsTarget::Win32, exe)) {
        if (import.dll == "odd-names.DLL")  // the library string: DLLName + ".DLL"
            fromDll.push_back(import);
    }
    if (c.loader) {
        EXPECT_TRUE(fromDll.empty()) << "a loader unit's program imports nothing from the DLL";
        return;
    }
    ASSERT_EQ(fromDll.size(), OddExports.size());
    for (const OddExport& e : OddExports) {
        SCOPED_TRACE(e.name);
        const auto imported = std::find_if(fromDll.begin(), fromDll.end(), [&](const ImportedRoutine& i) {
            return c.index ? i.name.empty() && i.ordinal == e.ordinal : i.name == e.name;
        });
        EXPECT_NE(imported, fromDll.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Units, OddNamesOnWindows,
                         testing::Values(OddCase{false, false, false}, OddCase{false, true, false},
                                         OddCase{false, false, true}, OddCase{false, true, true},
                                         OddCase{true, false, false}, OddCase{true, false, true},
                                         OddCase{true, true, true}),
                         [](const testing::TestParamInfo<OddCase>& info) { return CaseName(info.param); });

// A workspace as opening `fileName` leaves it, with `routines` Procedures
// Routine0, Routine1, ...
Workspace Opened(const std::string& fileName, int routines)
{
    Workspace workspace;
    workspace.CurrentDLL = fileName;
    workspace.DLLName = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : "";
    workspace.Procs.SetRowCount(routines + 2);
    for (int row = 1; row <= routines; ++row) {
        workspace.Procs.SetCell(KindColumn, row, std::string(KindProcedure));
        workspace.Procs.SetCell(NameColumn, row, "Routine" + std::to_string(row - 1));
    }
    workspace.Procs.SetCell(KindColumn, routines + 1, std::string(KindComment));
    workspace.Procs.SetCell(NameColumn, routines + 1, "Notes");
    return workspace;
}

// The unit saved under the name Save proposes, in a program that uses it,
// compiled for 64-bit Windows.
void ExpectUnitCompiles(const Workspace& workspace, bool loader)
{
    const TempDir dir;
    const std::string unit = UnitIdentifier(workspace);
    test::WriteFileBytes(dir.File(unit + ".pas"), GenerateUnit(workspace, {.UseExternal = !loader}));
    test::WriteFileBytes(dir.File("use_unit.pas"), "program use_unit;\n\nuses " + unit + ";\n\nbegin\nend.\n");
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, dir.File("use_unit.pas"));
    EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
}

TEST(UnitNamesOnWindows, FileNameThatIsNoIdentifierGivesAUnitThatCompiles)
{
    for (const char* fileName : {"libstdc++-6.dll", "windows.media.dll", "vulkan-1.dll", "ab.d", "my.library",
                                 "it's.dll", "a}b.dll"}) {
        for (const bool loader : {false, true}) {
            SCOPED_TRACE(std::string(fileName) + (loader ? " loader" : " external"));
            ExpectUnitCompiles(Opened(fileName, 2), loader);
        }
    }
}

TEST(UnitNamesOnWindows, LoaderUnitWithoutRoutinesCompiles)
{
    ExpectUnitCompiles(Opened("FOO.DLL", 0), true);
}

// The availability check FOOHas, the Find procedure and the names their
// bodies use are the loader unit's own: routines of those names, in any case, get other identifiers
// and the unit compiles, with Delphi's default switches too.
TEST(UnitNamesOnWindows, RoutinesNamedLikeTheAvailabilityCheckLeaveItAlone)
{
    Workspace workspace = Opened("FOO.DLL", 8);
    int row = 1;
    for (const char* name : {"FOOHas", "foohas", "_FOOHas", "FindFOO", "AnsiString", "PAnsiChar", "Boolean", "PPointer"})
        workspace.Procs.SetCell(NameColumn, row++, name);
    ExpectUnitCompiles(workspace, true);
    const TempDir dir;
    test::WriteFileBytes(dir.File("FOO.pas"), GenerateUnit(workspace, {.UseExternal = false}));
    test::WriteFileBytes(dir.File("use_unit.pas"),
                         "program use_unit;\n\nuses FOO;\n\nbegin\n  WriteLn(FOOHas('FOOHas'));\nend.\n");
    const ProcessResult build = test::CompileWithDelphiDefaults(WindowsTarget::Win64, dir.File("use_unit.pas"));
    EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
}

// One procedure fetching every address would need more registers than Free
// Pascal gives a procedure.
TEST(UnitNamesOnWindows, LoaderUnitOfFourteenThousandRoutinesCompiles)
{
    ExpectUnitCompiles(Opened("BIG.DLL", 14000), true);
}

}  // namespace
}  // namespace vintrel
