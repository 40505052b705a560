#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

// A loader unit made from the newer build of ver.dll (fixtures/ver.c,
// ver.def), run against the older build (ver-older.def), which lacks
// ver_newest: the call to ver_newest raises the unit's own exception naming
// the routine and the DLL, the other routines answer, and the availability
// check tells the one from the others. The unit is compiled in Delphi mode,
// written with --fpc for an objfpc program, and with Delphi's default
// switches; each program runs under the 64-bit and the 32-bit Wine.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

const std::string Declarations =
    "Function\tver_number\t:Integer; cdecl;\n"
    "Function\tver_add\t(a, b: Integer): Integer; cdecl;\n"
    "Function\tver_newest\t(a: Integer): Integer; cdecl;\n"
    "Procedure\tver_touch\t(var counter: Integer); cdecl;\n";

// ver_newest is called twice: the first call loads the DLL, the second finds
// it loaded; each must raise. Then every other routine, then the check.
const std::string Program =
    "program use_ver;\n\nuses SysUtils, ver;\n\n"
    "var\n  Counter: Integer;\n\n"
    "procedure CallNewest;\nvar\n  Answer: Integer;\nbegin\n  try\n"
    "    Answer := ver_newest(4);\n    WriteLn('ver_newest=', Answer);\n"
    "  except\n    on E: Exception do\n      WriteLn(E.ClassName, ': ', E.Message);\n  end;\nend;\n\n"
    "begin\n  Counter := 0;\n  CallNewest;\n  CallNewest;\n"
    "  WriteLn('ver_number=', ver_number);\n"
    "  WriteLn('ver_add=', ver_add(2, 3));\n"
    "  ver_touch(Counter);\n  WriteLn('Counter=', Counter);\n"
    "  WriteLn('verHas: ver_number=', verHas('ver_number'), ' ver_add=', verHas('ver_add'),\n"
    "    ' ver_touch=', verHas('ver_touch'), ' ver_newest=', verHas('ver_newest'));\n"
    "end.\n";

// What ver.c's routines answer: ver_newest multiplies by ten.
std::string Printed(bool olderDll)
{
    const std::string newest = olderDll ? "Ever: ver_newest not found in ver.DLL\r\n" : "ver_newest=40\r\n";
    return newest + newest + "ver_number=7\r\nver_add=5\r\nCounter=1\r\n" +
           "verHas: ver_number=TRUE ver_add=TRUE ver_touch=TRUE ver_newest=" + (olderDll ? "FALSE" : "TRUE") +
           "\r\n";
}

enum class Switches { Delphi, Objfpc, DelphiDefaults };

std::string CaseName(Switches switches)
{
    switch (switches) {
    case Switches::Delphi:
        return "delphi";
    case Switches::Objfpc:
        return "fpc_objfpc";
    case Switches::DelphiDefaults:
        break;
    }
    return "delphi_defaults";
}

// Names the case in gtest's messages, where it would print the enum's bytes.
void PrintTo(Switches switches, std::ostream* out)
{
    *out << CaseName(switches);
}

class MissingRoutineOnWindows : public testing::TestWithParam<Switches> {
protected:
    // The unit made from the newer DLL and the program, compiled for
    // `target`, with the older or the newer DLL beside them as ver.dll; the
    // program's output.
    ProcessResult RunAgainst(WindowsTarget target, bool olderDll)
    {
        const bool win64 = target == WindowsTarget::Win64;
        const std::string newer = win64 ? VER_DLL_X86_64 : VER_DLL_I686;
        const std::string dll = !olderDll ? newer : win64 ? OLDER_VER_DLL_X86_64 : OLDER_VER_DLL_I686;
        const std::string folder = dir_.File(test::TargetName(target) + (olderDll ? "_older" : "_newer"));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(newer, folder + "/ver.dll");
        test::WriteFileBytes(folder + "/ver.decls", Declarations);
        std::vector<std::string> args = {test::CliPath(), "unit",     folder + "/ver.dll", "--decls",
                                         folder + "/ver.decls", "--loader", "-o",          folder + "/ver.pas"};
        if (GetParam() == Switches::Objfpc)
            args.push_back("--fpc");
        const ProcessResult unit = RunProcess(args);
        EXPECT_EQ(unit.exitCode, 0) << unit.err;
        std::filesystem::copy_file(dll, folder + "/ver.dll", std::filesystem::copy_options::overwrite_existing);

        const std::string program = folder + "/use_ver.pas";
        test::WriteFileBytes(program, Program);
        const ProcessResult build = Compile(target, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        return test::RunUnderWine(target, test::ExeOf(program));
    }

    ProcessResult Compile(WindowsTarget target, const std::string& program) const
    {
        switch (GetParam()) {
        case Switches::Delphi:
            return test::CompileForWindows(target, program, "delphi");
        case Switches::Objfpc:
            return test::CompileForWindows(target, program, "objfpc");
        case Switches::DelphiDefaults:
            break;
        }
        return test::CompileWithDelphiDefaults(target, program);
    }

    void ExpectEachRoutineAnswersOrIsNamedMissing(WindowsTarget target)
    {
        const ProcessResult older = RunAgainst(target, true);
        EXPECT_EQ(older.exitCode, 0) << older.err;
        EXPECT_EQ(older.out, Printed(true));
        // The same program against the DLL the unit was made from: the check
        // and the call answer for ver_newest too.
        const ProcessResult newer = RunAgainst(target, false);
        EXPECT_EQ(newer.exitCode, 0) << newer.err;
        EXPECT_EQ(newer.out, Printed(false));
    }

    TempDir dir_;
};

TEST_P(MissingRoutineOnWindows, Win64ProgramNamesTheMissingRoutineAndCallsTheOthers)
{
    ExpectEachRoutineAnswersOrIsNamedMissing(WindowsTarget::Win64);
}

TEST_P(MissingRoutineOnWindows, Win32WineProgramNamesTheMissingRoutineAndCallsTheOthers)
{
    ExpectEachRoutineAnswersOrIsNamedMissing(WindowsTarget::Win32);
}

INSTANTIATE_TEST_SUITE_P(Units, MissingRoutineOnWindows,
                         testing::Values(Switches::Delphi, Switches::Objfpc, Switches::DelphiDefaults),
                         [](const testing::TestParamInfo<Switches>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vintrel
