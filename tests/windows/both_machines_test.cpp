#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

// One unit for a library's win32 and win64 DLLs (vintrel-cli unit DLL --other
// OTHER), compiled unchanged for both machines and run under both Wines. The
// DLLs come from one C source: the stdcall routines carry "@N" on win32 only,
// so a unit that imported one machine's names would not start on the other;
// a wrong convention on win32 unbalances the stack around the callback.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

// The rows as a header would give them, conventions written out.
const char* const PairDeclarations =
    "Function\tPairMul\t(A, B: Integer): Integer; stdcall;\n"
    "Function\tPairSub\t(A, B: Integer): Integer; cdecl;\n"
    "Function\tPairApply\t(Callback: Pointer; Value: Integer): Integer; stdcall;\n"
    "Function\tPairPointerSize\t: NativeInt; stdcall;\n"
    "Function\tPairWide\t: Int64; cdecl;\n";

// PairWide exists on win64 only, so the program asks for it there only.
const char* const PairProgram =
    "program call_pair;\n\nuses SysUtils, pair;\n\n"
    "function Twice(Value: Integer): Integer; stdcall;\nbegin\n  Result := Value * 2;\nend;\n\n"
    "begin\n"
    "  WriteLn('PairMul=', PairMul(6, 7));\n"
    "  WriteLn('PairSub=', PairSub(10, 3));\n"
    "  WriteLn('PairApply=', PairApply(@Twice, 21));\n"
    "  WriteLn('PairPointerSize=', PairPointerSize = SizeOf(Pointer));\n"
    "  {$IF SizeOf(Pointer) = 8}\n  WriteLn('PairWide=', PairWide);\n  {$IFEND}\n"
    "end.\n";

// What pair.c computes: 6 * 7 + 1, 10 - 3, Twice(21) + 1000.
const char* const PairPrinted = "PairMul=43\r\nPairSub=7\r\nPairApply=1042\r\nPairPointerSize=TRUE\r\n";

struct BothCase {
    const char* name;
    std::vector<std::string> options;  // vintrel-cli unit's
    const char* mode;                  // Free Pascal's, for the program
};

const BothCase BothCases[] = {
    {"External", {}, "delphi"},
    {"ExternalIndex", {"--index"}, "delphi"},
    {"LoaderObjfpc", {"--loader", "--fpc"}, "objfpc"},
};

class BothMachinesUnit : public testing::TestWithParam<BothCase> {
protected:
    // The one unit, made once from both DLLs, and the program beside the
    // DLL of `target` in a folder of its own.
    std::string BuildProgram(WindowsTarget target)
    {
        const std::string folder = dir_.File(test::TargetName(target));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(target == WindowsTarget::Win64 ? PAIR_DLL_X86_64 : PAIR_DLL_I686,
                                   folder + "/pair.dll");
        test::WriteFileBytes(dir_.File("pair.decls"), PairDeclarations);
        std::vector<std::string> args = {test::CliPath(), "unit",           PAIR_DLL_I686,         "--other",
                                         PAIR_DLL_X86_64, "--decls",        dir_.File("pair.decls"), "-o",
                                         folder + "/pair.pas"};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        const ProcessResult unit = RunProcess(args);
        EXPECT_EQ(unit.exitCode, 0) << unit.err;
        test::WriteFileBytes(folder + "/call_pair.pas", PairProgram);
        const ProcessResult build = test::CompileForWindows(target, folder + "/call_pair.pas", GetParam().mode);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        return test::ExeOf(folder + "/call_pair.pas");
    }

    void ExpectRightAnswers(WindowsTarget target, const std::string& printed)
    {
        const ProcessResult run = test::RunUnderWine(target, BuildProgram(target));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, printed);
    }

    TempDir dir_;
};

TEST_P(BothMachinesUnit, Win64ProgramPrintsWhatTheDllDefines)
{
    ExpectRightAnswers(WindowsTarget::Win64, std::string(PairPrinted) + "PairWide=5000000000\r\n");
}

TEST_P(BothMachinesUnit, Win32WineProgramPrintsWhatTheDllDefines)
{
    ExpectRightAnswers(WindowsTarget::Win32, PairPrinted);
}

INSTANTIATE_TEST_SUITE_P(Pair, BothMachinesUnit, testing::ValuesIn(BothCases),
                         [](const testing::TestParamInfo<BothCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vintrel
