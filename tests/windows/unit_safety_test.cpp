#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"
#include "table/kinds.h"
#include "table/load_dll.h"

// dev.dll (fixtures/dev.c, dev.def) exports routines whose parameters are
// named like the loader unit's handle (devHandle), its Load procedure
// (Loaddev) and a routine's variable (_dev_sum), a variadic routine and a
// 300-character name. 64-bit programs call each through the unit under Wine:
// the loader wrapper must load the DLL whatever its parameters are called,
// the variable arguments must arrive, and the long name must be found.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::TempDir;
using test::WindowsTarget;

constexpr std::size_t LongNameLength = 300;

// The DLL's table as Open leaves it, every routine a Function with its
// parameters; the long name takes none.
Workspace DevWorkspace(const std::string& dll)
{
    Workspace workspace;
    LoadDLL(workspace, dll);
    DeclarationTable& table = workspace.Procs;
    const std::pair<const char*, const char*> parms[] = {
        {"dev_close", "(devHandle: Pointer): LongInt; cdecl"},
        {"dev_load", "(Loaddev: LongInt): LongInt; cdecl"},
        {"dev_sum", "(_dev_sum, b: LongInt): LongInt; cdecl"},
        {"dev_format", "(buf, format: PAnsiChar): LongInt; cdecl; varargs"},
    };
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        table.SetCell(KindColumn, row, std::string(KindFunction));
        table.SetCell(ParmsColumn, row, ":LongInt; cdecl");
    }
    for (const auto& [name, text] : parms)
        table.SetCell(ParmsColumn, table.FindRow(name), text);
    return workspace;
}

// The identifier the unit declares the 300-character name under.
std::string LongNameIdentifier(const Workspace& workspace, bool loader)
{
    const IdentifierPlan plan(workspace.Procs, UnitIdentifier(workspace), loader);
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        if (workspace.Procs.Cell(NameColumn, row).size() == LongNameLength)
            return plan.Identifier(row);
    }
    ADD_FAILURE() << "dev.dll exports no name of " << LongNameLength << " characters";
    return {};
}

// dev_close comes first, so in a loader unit its wrapper loads the DLL.
const std::string DevAnswers = "42\r\n42\r\n42\r\n300\r\n5\r\n4-two\r\n";

std::string CallEveryRoutine(const std::string& longIdentifier)
{
    return "var\n  Buf: array[0..63] of AnsiChar;\nbegin\n  try\n"
           "    WriteLn(dev_close(Pointer(41)));\n"
           "    WriteLn(dev_load(21));\n"
           "    WriteLn(dev_sum(40, 2));\n"
           "    WriteLn(" + longIdentifier + ");\n"
           "    WriteLn(dev_format(@Buf[0], '%d-%s', 4, PAnsiChar('two')));\n"
           "    WriteLn(PAnsiChar(@Buf[0]));\n"
           "  except\n    on E: Exception do\n      WriteLn(E.ClassName, ': ', E.Message);\n  end;\nend.\n";
}

// dev.dll and its unit dev.pas in `dir`; the unit's workspace.
Workspace WriteDevUnit(const TempDir& dir, const UnitOptions& options)
{
    std::filesystem::copy_file(DEV_DLL_X86_64, dir.File("dev.dll"));
    Workspace workspace = DevWorkspace(dir.File("dev.dll"));
    EXPECT_EQ(UnitIdentifier(workspace), "dev");
    test::WriteFileBytes(dir.File("dev.pas"), GenerateUnit(workspace, options));
    return workspace;
}

// A program using the unit with `body`; its path.
std::string WriteDevProgram(const TempDir& dir, const std::string& body)
{
    const std::string program = dir.File("use_dev.pas");
    test::WriteFileBytes(program, "program use_dev;\n\nuses SysUtils, dev;\n\n" + body);
    return program;
}

struct DevCase {
    bool loader;
    bool fpc;  // the unit written with the FPC option, the program compiled in objfpc mode
};

std::string CaseName(const DevCase& c)
{
    return std::string(c.loader ? "loader" : "external") + (c.fpc ? "_fpc_objfpc" : "_delphi");
}

void PrintTo(const DevCase& c, std::ostream* out)
{
    *out << CaseName(c);
}

class DevOnWindows : public testing::TestWithParam<DevCase> {};

TEST_P(DevOnWindows, Win64ProgramCallsEveryRoutineWithItsArguments)
{
    const DevCase& c = GetParam();
    const TempDir dir;
    const Workspace workspace = WriteDevUnit(dir, {.UseExternal = !c.loader, .UseFpcMode = c.fpc});
    const std::string program = WriteDevProgram(dir, CallEveryRoutine(LongNameIdentifier(workspace, c.loader)));
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, program, c.fpc ? "objfpc" : "delphi");
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;

    const ProcessResult run = test::RunUnderWine(test::ExeOf(program));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, DevAnswers);
}

// Delphi's default switches, for both machines: the unit's own names
// through the unit, the external variadic routine and, with --fpc, the mode
// line must all compile there too.
TEST_P(DevOnWindows, CompilesWithDelphisDefaultSwitches)
{
    const DevCase& c = GetParam();
    for (const WindowsTarget target : {WindowsTarget::Win64, WindowsTarget::Win32}) {
        SCOPED_TRACE(test::TargetName(target));
        const TempDir dir;
        const Workspace workspace = WriteDevUnit(dir, {.UseExternal = !c.loader, .UseFpcMode = c.fpc});
        const std::string program = WriteDevProgram(dir, CallEveryRoutine(LongNameIdentifier(workspace, c.loader)));
        const ProcessResult build = test::CompileWithDelphiDefaults(target, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, DevOnWindows,
                         testing::Values(DevCase{false, false}, DevCase{true, false}, DevCase{false, true},
                                         DevCase{true, true}),
                         [](const testing::TestParamInfo<DevCase>& info) { return CaseName(info.param); });

// The FPC option is what makes a unit compile in objfpc mode.
TEST(DevUnitOnWindows, UnitWithoutTheFpcOptionIsRefusedInObjfpcMode)
{
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        const TempDir dir;
        WriteDevUnit(dir, {.UseExternal = !loader});
        const std::string program = WriteDevProgram(dir, "begin\n  WriteLn(dev_load(21));\nend.\n");
        EXPECT_NE(test::CompileForWindows(WindowsTarget::Win64, program, "objfpc").exitCode, 0);
        EXPECT_EQ(test::CompileForWindows(WindowsTarget::Win64, program, "delphi").exitCode, 0);
    }
}

// The loader unit assigns its handle, a typed constant: under Delphi's
// default {$J-} only its own {$J+} makes that compile, which Free Pascal's
// Delphi mode (assignable typed constants on) never shows.
TEST(DevUnitOnWindows, LoaderUnitNeedsItsOwnJPlusUnderDelphisDefaults)
{
    const TempDir dir;
    WriteDevUnit(dir, {.UseExternal = false});
    const std::string program = WriteDevProgram(dir, "begin\nend.\n");
    ASSERT_EQ(test::CompileWithDelphiDefaults(WindowsTarget::Win64, program).exitCode, 0);

    std::string unit = test::ReadFileBytes(dir.File("dev.pas"));
    const std::size_t on = unit.find("{$J+}\r\n");
    ASSERT_NE(on, std::string::npos);
    test::WriteFileBytes(dir.File("dev.pas"), unit.erase(on, 7));
    const ProcessResult refused = test::CompileWithDelphiDefaults(WindowsTarget::Win64, program);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.out.find("Can't assign values to const variable"), std::string::npos) << refused.out;
    EXPECT_EQ(test::CompileForWindows(WindowsTarget::Win64, program, "delphi").exitCode, 0);
}

// The variadic routine is external in the loader unit: only a program that
// calls it imports it, and only then needs the DLL to start.
TEST(DevUnitOnWindows, OnlyAProgramCallingTheVariadicRoutineImportsFromTheDll)
{
    const TempDir dir;
    WriteDevUnit(dir, {.UseExternal = false});
    const auto importsFromDev = [&](const std::string& name, const std::string& call) {
        const std::string program = dir.File(name + ".pas");
        test::WriteFileBytes(program, "program " + name + ";\n\nuses dev;\n\nvar\n  Buf: array[0..15] of AnsiChar;\n"
                                      "begin\n  " + call + ";\nend.\n");
        const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        std::vector<std::string> names;
        for (const test::ImportedRoutine& import : test::ImportsOf(WindowsTarget::Win64, test::ExeOf(program))) {
            if (import.dll == "dev.DLL")
                names.push_back(import.name);
        }
        return names;
    };
    EXPECT_EQ(importsFromDev("fetched_only", "dev_sum(1, 2)"), std::vector<std::string>{});
    EXPECT_EQ(importsFromDev("variadic", "dev_format(@Buf[0], '%d', 7)"), std::vector<std::string>{"dev_format"});
}

}  // namespace
}  // namespace vintrel
