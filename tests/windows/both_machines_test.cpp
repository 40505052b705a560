#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_program.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"

// One unit for a library's win32 and win64 DLLs and their header (vintrel-cli
// unit DLL --other OTHER --header H), compiled unchanged for both machines and run under both Wines. The
// DLLs come from one C source: the stdcall routines carry "@N" on win32 only,
// so a unit that imported one machine's names would not start on the other;
// a wrong convention on win32 unbalances the stack around the callback, and a
// record with pointer-sized fields has another layout on each machine.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

// PairNative takes and returns the header's pair_int, long long on win64 and
// int on win32: the unit declares the type by that name for each machine.
// PairWide exists on win64 only, so the program asks for it there only.
// The record's size and field offset are compared with the DLL's own.
const char* const PairProgram =
    "program call_pair;\n\nuses SysUtils, pair;\n\n"
    "function Twice(Value: LongInt): LongInt; stdcall;\nbegin\n  Result := Value * 2;\nend;\n\n"
    "var\n  Item: pair_item;\n  Point: pair_point;\n\n"
    "begin\n"
    "  WriteLn('PairMul=', PairMul(6, 7));\n"
    "  WriteLn('PairSub=', PairSub(10, 3));\n"
    "  WriteLn('PairApply=', PairApply(@Twice, 21));\n"
    "  WriteLn('PairPointerSize=', PairPointerSize = SizeOf(Pointer));\n"
    "  WriteLn('PairNative=', PairNative(500000000), ' ', SizeOf(pair_int));\n"
    "  WriteLn('Size=', SizeOf(pair_item) = PairItemSize);\n"
    "  WriteLn('DataOffset=', NativeUInt(@Item.data) - NativeUInt(@Item) = PairItemDataOffset);\n"
    "  Item.id := 20;\n  Item.callback := @Twice;\n  Item.data := @Item;\n"
    "  WriteLn('PairItemRun=', PairItemRun(Item));\n"
    "  Point.x := 3;\n  Point.y := 4;\n  WriteLn('PairPointSum=', PairPointSum(Point));\n"
    "  {$IF SizeOf(Pointer) = 8}\n  WriteLn('PairWide=', PairWide);\n  {$IFEND}\n"
    "end.\n";

// What pair.c computes: 6 * 7 + 1, 10 - 3, Twice(21) + 1000, then
// 500000000 times the size of pair_int (past 32 bits on win64 only), then
// Twice(20) + 1, 3 + 4.
std::string PairPrinted(const char* native)
{
    return std::string("PairMul=43\r\nPairSub=7\r\nPairApply=1042\r\nPairPointerSize=TRUE\r\n") + native +
           "Size=TRUE\r\nDataOffset=TRUE\r\nPairItemRun=41\r\nPairPointSum=7\r\n";
}

struct BothCase {
    const char* name;
    std::vector<std::string> options;  // vintrel-cli unit's
    const char* mode;                  // Free Pascal's, for the program
    // The win64 DLL's file name; the win32 one is pair.dll, whose name the
    // unit takes.
    const char* win64File = "pair.dll";
    // Compiled as Delphi would have it ({$J-}, Unicode strings) instead of in `mode`.
    bool delphiDefaults = false;
};

void PrintTo(const BothCase& c, std::ostream* out)
{
    *out << c.name;
}

const BothCase BothCases[] = {
    {"External", {}, "delphi"},
    {"ExternalIndex", {"--index"}, "delphi"},
    {"LoaderObjfpc", {"--loader", "--fpc"}, "objfpc"},
    // Each machine's program must load its own file.
    {"ExternalTwoFileNames", {}, "delphi", "pair64.dll"},
    {"LoaderTwoFileNames", {"--loader"}, "delphi", "pair64.dll"},
    // The branched typedef, DLL names and loader handle under Delphi's switches.
    {"ExternalDelphiDefaults", {}, "delphi", "pair64.dll", true},
    {"LoaderDelphiDefaults", {"--loader"}, "delphi", "pair64.dll", true},
};

class BothMachinesUnit : public testing::TestWithParam<BothCase> {
protected:
    // The one unit, made once from both DLLs, and the program beside the
    // DLL of `target` in a folder of its own.
    std::string BuildProgram(WindowsTarget target)
    {
        const std::string folder = dir_.File(test::TargetName(target));
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(dir_.File("dlls/win32"));
        std::filesystem::create_directories(dir_.File("dlls/win64"));
        const std::string win32Dll = dir_.File("dlls/win32/pair.dll");
        const std::string win64Dll = dir_.File("dlls/win64/" + std::string(GetParam().win64File));
        std::filesystem::copy_file(PAIR_DLL_I686, win32Dll, std::filesystem::copy_options::skip_existing);
        std::filesystem::copy_file(PAIR_DLL_X86_64, win64Dll, std::filesystem::copy_options::skip_existing);
        const std::string& dll = target == WindowsTarget::Win64 ? win64Dll : win32Dll;
        std::filesystem::copy_file(dll, folder + "/" + std::filesystem::path(dll).filename().string());
        std::vector<std::string> args = {test::CliPath(), "unit",   win32Dll,     "--other", win64Dll,
                                         "--header",      PAIR_HEADER, "-o",          folder + "/pair.pas"};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        const ProcessResult unit = RunProcess(args);
        EXPECT_EQ(unit.exitCode, 0) << unit.err;
        const std::string program = folder + "/call_pair.pas";
        test::WriteFileBytes(program, PairProgram);
        const ProcessResult build = GetParam().delphiDefaults
                                        ? test::CompileWithDelphiDefaults(target, program)
                                        : test::CompileForWindows(target, program, GetParam().mode);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        return test::ExeOf(program);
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
    ExpectRightAnswers(WindowsTarget::Win64, PairPrinted("PairNative=4000000000 8\r\n") + "PairWide=5000000000\r\n");
}

TEST_P(BothMachinesUnit, Win32WineProgramPrintsWhatTheDllDefines)
{
    ExpectRightAnswers(WindowsTarget::Win32, PairPrinted("PairNative=2000000000 4\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Pair, BothMachinesUnit, testing::ValuesIn(BothCases),
                         [](const testing::TestParamInfo<BothCase>& info) { return std::string(info.param.name); });

// pair2.dll's unit for both machines, made with either DLL opened first: each
// machine's program must see its own constants (64 and 8 on win64: a
// program that saw win32's 4 there would pass it as a pointer's size), call
// P2Twice with its own types (P2Twice(3000000000) is 6000000000 on win64 as
// P2Val gives, 1705032704 through win32's LongInt), call the macro routine
// of win64's P2Wide on win64 alone and pass p2_narrow, which only win32's
// parse declares, on win32: that unit did not compile for win32 before.
const char* const Pair2Program =
    "program call_pair2;\n\nuses SysUtils, pair2;\n\n"
    "{$IF SizeOf(Pointer) = 4}\nvar\n  Narrow: p2_narrow;\n{$IFEND}\n\n"
    "begin\n"
    "  WriteLn('Bits=', P2_MACHINE_BITS, ' PtrBytes=', P2_PTR_BYTES, ' ', P2_POINTER_SIZE, ' ', P2_INT_SIZE, ' ', "
    "P2_SAME);\n"
    "  {$IF SizeOf(Pointer) = 8}\n"
    "  WriteLn('P2Twice=', P2Twice(3000000000), ' P2Val=', P2Val(3000000000));\n"
    "  WriteLn('P2WideAgain=', P2WideAgain);\n"
    "  {$ELSE}\n"
    "  WriteLn('P2Twice=', P2Twice(1000000000), ' P2Val=', P2Val(1000000000));\n"
    "  Narrow.low := 3;\n  Narrow.high := 4;\n  WriteLn('P2NarrowSum=', P2NarrowSum(Narrow));\n"
    "  {$IFEND}\n"
    "end.\n";

struct Pair2Case {
    const char* name;
    bool win64First;
    std::vector<std::string> options;  // vintrel-cli unit's
};

void PrintTo(const Pair2Case& c, std::ostream* out)
{
    *out << c.name;
}

const Pair2Case Pair2Cases[] = {
    {"ExternalWin32First", false, {}},
    {"ExternalWin64First", true, {}},
    {"LoaderWin64First", true, {"--loader"}},
};

class Pair2Unit : public testing::TestWithParam<Pair2Case> {
protected:
    void ExpectPrinted(WindowsTarget target, const std::string& printed)
    {
        TempDir dir;
        const bool win64First = GetParam().win64First;
        std::vector<std::string> args = {test::CliPath(),
                                         "unit",
                                         win64First ? PAIR2_DLL_X86_64 : PAIR2_DLL_I686,
                                         "--other",
                                         win64First ? PAIR2_DLL_I686 : PAIR2_DLL_X86_64,
                                         "--header",
                                         PAIR2_HEADER,
                                         "-o",
                                         dir.File("pair2.pas")};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        const ProcessResult unit = RunProcess(args);
        ASSERT_EQ(unit.exitCode, 0) << unit.err;
        test::WriteFileBytes(dir.File("call_pair2.pas"), Pair2Program);
        std::filesystem::copy_file(target == WindowsTarget::Win64 ? PAIR2_DLL_X86_64 : PAIR2_DLL_I686,
                                   dir.File("pair2.dll"));
        const ProcessResult build = test::CompileForWindows(target, dir.File("call_pair2.pas"));
        ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
        const ProcessResult run = test::RunUnderWine(target, test::ExeOf(dir.File("call_pair2.pas")));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, printed);
    }
};

TEST_P(Pair2Unit, Win64ProgramSeesWin64sValuesAndTypes)
{
    ExpectPrinted(WindowsTarget::Win64, "Bits=64 PtrBytes=8 8 4 7\r\nP2Twice=6000000000 P2Val=6000000000\r\n"
                                        "P2WideAgain=6000000000\r\n");
}

TEST_P(Pair2Unit, Win32WineProgramSeesWin32sValuesAndTypes)
{
    ExpectPrinted(WindowsTarget::Win32, "Bits=32 PtrBytes=4 4 4 7\r\nP2Twice=2000000000 P2Val=2000000000\r\n"
                                        "P2NarrowSum=7\r\n");
}

INSTANTIATE_TEST_SUITE_P(Pair2, Pair2Unit, testing::ValuesIn(Pair2Cases),
                         [](const testing::TestParamInfo<Pair2Case>& info) { return std::string(info.param.name); });

// pair4.h's P4Scale takes and returns the machine's word by a plain macro
// (long long or int) and P4Join has a prototype per machine (a long long or
// an int before `low`): each heading is written for each machine. A win64
// value past 32 bits would not compile through win32's text; on win32,
// win64's text pushes 8 bytes for the first argument, so C would read a
// factor of 0 (P4Scale=0) and a `low` of 0 (P4Join=4000).
const char* const Pair4Program =
    "program call_pair4;\n\nuses pair4;\n\n"
    "begin\n"
    "  {$IF SizeOf(Pointer) = 8}\n"
    "  WriteLn('P4Scale=', P4Scale(3000000000, 2));\n"
    "  WriteLn('P4Join=', P4Join(Int64(3) shl 32 + 5, 7));\n"
    "  {$ELSE}\n"
    "  WriteLn('P4Scale=', P4Scale(1000000, 3));\n"
    "  WriteLn('P4Join=', P4Join(4, 7));\n"
    "  {$IFEND}\n"
    "  WriteLn('P4Same=', P4Same(41));\n"
    "end.\n";

struct Pair4Case {
    const char* name;
    WindowsTarget target;
    std::vector<std::string> options;  // vintrel-cli unit's
    const char* printed;
};

void PrintTo(const Pair4Case& c, std::ostream* out)
{
    *out << c.name;
}

class Pair4Unit : public testing::TestWithParam<Pair4Case> {};

TEST_P(Pair4Unit, EachMachineCallsThroughItsOwnHeading)
{
    const Pair4Case& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = {test::CliPath(), "unit",   PAIR4_DLL_I686, "--other", PAIR4_DLL_X86_64,
                                     "--header",      PAIR4_HEADER, "-o", dir.File("pair4.pas")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult unit = RunProcess(args);
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    EXPECT_EQ(unit.err.find("Left for you"), std::string::npos) << unit.err;
    test::WriteFileBytes(dir.File("call_pair4.pas"), Pair4Program);
    std::filesystem::copy_file(c.target == WindowsTarget::Win64 ? PAIR4_DLL_X86_64 : PAIR4_DLL_I686,
                               dir.File("pair4.dll"));
    const ProcessResult build = test::CompileForWindows(c.target, dir.File("call_pair4.pas"));
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
    const ProcessResult run = test::RunUnderWine(c.target, test::ExeOf(dir.File("call_pair4.pas")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.printed);
}

// Named so that the win32 runs carry the win32-run label.
const Pair4Case Pair4Cases[] = {
    {"ExternalWin64", WindowsTarget::Win64, {}, "P4Scale=6000000000\r\nP4Join=3007\r\nP4Same=42\r\n"},
    {"ExternalWin32Wine", WindowsTarget::Win32, {}, "P4Scale=3000000\r\nP4Join=4007\r\nP4Same=42\r\n"},
    {"LoaderWin64", WindowsTarget::Win64, {"--loader"}, "P4Scale=6000000000\r\nP4Join=3007\r\nP4Same=42\r\n"},
    {"LoaderWin32Wine", WindowsTarget::Win32, {"--loader"}, "P4Scale=3000000\r\nP4Join=4007\r\nP4Same=42\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Pair4, Pair4Unit, testing::ValuesIn(Pair4Cases),
                         [](const testing::TestParamInfo<Pair4Case>& info) { return std::string(info.param.name); });

// The loader's check asks each machine's DLL for its own name of a routine:
// the win32 pair.dll exports PairMul as PairMul@8 only, PairSub as it is.
void ExpectHasFindsRoutinesByCName(WindowsTarget target)
{
    TempDir dir;
    const ProcessResult unit = RunProcess({test::CliPath(), "unit", PAIR_DLL_I686, "--other", PAIR_DLL_X86_64,
                                           "--header", PAIR_HEADER, "--loader", "-o", dir.File("pair.pas")});
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    test::WriteFileBytes(dir.File("has_pair.pas"),
                         "program has_pair;\n\nuses pair;\n\nbegin\n"
                         "  WriteLn(pairHas('PairMul'), ' ', pairHas('PairSub'), ' ', pairHas('PairMissing'));\n"
                         "end.\n");
    std::filesystem::copy_file(target == WindowsTarget::Win64 ? PAIR_DLL_X86_64 : PAIR_DLL_I686, dir.File("pair.dll"));
    const ProcessResult build = test::CompileForWindows(target, dir.File("has_pair.pas"));
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
    const ProcessResult run = test::RunUnderWine(target, test::ExeOf(dir.File("has_pair.pas")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "TRUE TRUE FALSE\r\n");
}

TEST(BothMachinesLoader, HasFindsRoutinesByCNameOnWin64)
{
    ExpectHasFindsRoutinesByCName(WindowsTarget::Win64);
}

TEST(BothMachinesLoader, HasFindsRoutinesByCNameOnWin32Wine)
{
    ExpectHasFindsRoutinesByCName(WindowsTarget::Win32);
}

// Debian's zlib1.dll for both machines and zlib.h through one unit: z_stream
// holds pointers, so its layout is a branch, and deflateInit_ and
// inflateInit_ refuse a z_stream of another size than C's on either machine.
class BothMachinesZlib : public testing::TestWithParam<WindowsTarget> {};

TEST_P(BothMachinesZlib, StreamsThroughOneUnit)
{
    const WindowsTarget target = GetParam();
    TempDir dir;
    const ProcessResult unit = RunProcess({test::CliPath(), "unit", ZLIB_DLL_I686, "--other", ZLIB_DLL_X86_64,
                                           "--header", ZLIB_HEADER, "-o", dir.File("zlib1.pas")});
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    const ProcessResult run = test::RunFixtureProgram(target, dir.Path(), "use_zlib_stream.pas",
                                                      {target == WindowsTarget::Win64 ? ZLIB_DLL_X86_64 : ZLIB_DLL_I686});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The program calls zlib's deflateInit and inflateInit, the routines the
    // unit for both machines makes from zlib.h's macros.
    EXPECT_EQ(run.out,
              "deflateInit=TRUE\r\ndeflate=TRUE total_in=63 smaller=TRUE allocated=TRUE\r\ndeflateEnd=TRUE\r\n"
              "inflateInit=TRUE\r\ninflate=TRUE\r\nvintrel vintrel vintrel vintrel vintrel vintrel vintrel vintrel\r\n"
              "inflateEnd=TRUE\r\nwrong size=TRUE\r\n");
}

// Named so that the win32 run carries the win32-run label.
INSTANTIATE_TEST_SUITE_P(Zlib, BothMachinesZlib, testing::Values(WindowsTarget::Win64, WindowsTarget::Win32),
                         test::WineTestName);

// sdkpair.dll is built as SDKs ship: sdk_size comes from a configuration
// header of each machine's own folder (unsigned int on win32, unsigned long
// long on win64), before another parameter and as the result. SdkScale
// computes count * factor + 1.
const char* const SdkPairProgram =
    "program call_sdkpair;\n\nuses sdkpair;\n\n"
    "begin\n"
    "  WriteLn('SdkScale=', SdkScale(3000000, 7));\n"
    "  WriteLn('SdkSizeBytes=', SdkSizeBytes, ' ', SizeOf(sdk_size));\n"
    "end.\n";

struct SdkCase {
    const char* name;
    WindowsTarget target;
    // Each machine's folder given to its own parse, or the win64 folder
    // alone to both (the only way before the machines' own options).
    bool ownFolders;
    const char* sizes;  // what SdkSizeBytes and SizeOf(sdk_size) print
};

void PrintTo(const SdkCase& c, std::ostream* out)
{
    *out << c.name;
}

class SdkPairUnit : public testing::TestWithParam<SdkCase> {};

TEST_P(SdkPairUnit, RunsThroughOneUnitMadeWithEachMachinesFolder)
{
    const SdkCase& c = GetParam();
    TempDir dir;
    const std::string sdk = std::string(WINDOWS_FIXTURES) + "/sdk";
    std::vector<std::string> args = {test::CliPath(), "unit", SDKPAIR_DLL_I686, "--other", SDKPAIR_DLL_X86_64,
                                     "--header", sdk + "/sdkpair.h", "-o", dir.File("sdkpair.pas")};
    const std::vector<std::string> folders =
        c.ownFolders ? std::vector<std::string>{"--win32-I", sdk + "/win32", "--win64-I", sdk + "/win64"}
                     : std::vector<std::string>{"-I", sdk + "/win64"};
    args.insert(args.end(), folders.begin(), folders.end());
    const ProcessResult unit = RunProcess(args);
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    test::WriteFileBytes(dir.File("call_sdkpair.pas"), SdkPairProgram);
    std::filesystem::copy_file(c.target == WindowsTarget::Win64 ? SDKPAIR_DLL_X86_64 : SDKPAIR_DLL_I686,
                               dir.File("sdkpair.dll"));
    const ProcessResult build = test::CompileForWindows(c.target, dir.File("call_sdkpair.pas"));
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
    const ProcessResult run = test::RunUnderWine(c.target, test::ExeOf(dir.File("call_sdkpair.pas")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string right = std::string("SdkScale=21000001\r\nSdkSizeBytes=") + c.sizes + "\r\n";
    if (c.ownFolders) {
        EXPECT_EQ(run.out, right);
    } else {
        // win32 pushes 8 bytes for the count, so C reads a factor of 0, and
        // the result's high half is whatever EDX held.
        EXPECT_NE(run.out, right);
        EXPECT_EQ(run.out.find("SdkScale=21000001\r\n"), std::string::npos) << run.out;
    }
}

// Named so that the win32 runs carry the win32-run label.
const SdkCase SdkCases[] = {
    {"Win64", WindowsTarget::Win64, true, "8 8"},
    {"Win32Wine", WindowsTarget::Win32, true, "4 4"},
    {"OneFolderForBothWrongOnWin32Wine", WindowsTarget::Win32, false, "4 4"},
};

INSTANTIATE_TEST_SUITE_P(Sdk, SdkPairUnit, testing::ValuesIn(SdkCases),
                         [](const testing::TestParamInfo<SdkCase>& info) { return std::string(info.param.name); });

// A unit made from the win32 DLL alone holds decorated names and a record laid
// out for win32: compiled for win64 it must stop, saying how to make one unit.
TEST(OneMachineUnit, Win64CompileOfAWin32UnitStopsSayingHowToMakeOneForBoth)
{
    TempDir dir;
    const ProcessResult unit = RunProcess(
        {test::CliPath(), "unit", PAIR_DLL_I686, "--header", PAIR_HEADER, "-o", dir.File("pair.pas")});
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    test::WriteFileBytes(dir.File("call_pair.pas"), PairProgram);
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, dir.File("call_pair.pas"));
    EXPECT_NE(build.exitCode, 0);
    EXPECT_NE((build.out + build.err).find("This unit is for win32 only: make one unit for both machines"),
              std::string::npos)
        << build.out << build.err;
}

// A unit for win64 alone whose texts win32 gets wrong must stop a win32
// compile: P3Fill's pointer to p3_int (Int64 there, LongInt on win32), and a
// unit read back into the table of both machines, which keeps win64's layout
// of pair_item.
TEST(OneMachineUnit, Win32CompileOfAWin64UnitStopsEvenWhereOnlyATextOrARereadSaysSo)
{
    TempDir dir;
    const ProcessResult p3 = RunProcess(
        {test::CliPath(), "unit", PAIR2_DLL_X86_64, "--header", PAIR3_HEADER, "-o", dir.File("pair2.pas")});
    ASSERT_EQ(p3.exitCode, 0) << p3.err;
    std::filesystem::create_directories(dir.File("win64"));
    const ProcessResult win64 = RunProcess(
        {test::CliPath(), "unit", PAIR_DLL_X86_64, "--header", PAIR_HEADER, "-o", dir.File("win64/pair.pas")});
    ASSERT_EQ(win64.exitCode, 0) << win64.err;
    const ProcessResult reread = RunProcess({test::CliPath(), "unit", PAIR_DLL_X86_64, "--other", PAIR_DLL_I686,
                                             "--read", dir.File("win64/pair.pas"), "-o", dir.File("pair.pas")});
    ASSERT_EQ(reread.exitCode, 0) << reread.err;
    test::WriteFileBytes(dir.File("use_p3.pas"),
                         "program use_p3;\n\nuses pair2;\n\nvar\n  V: Int64;\n\nbegin\n  P3Fill(@V);\nend.\n");
    test::WriteFileBytes(dir.File("use_pair.pas"), "program use_pair;\n\nuses pair;\n\nbegin\n  PairSub(1, 2);\nend.\n");
    for (const char* program : {"use_p3.pas", "use_pair.pas"}) {
        SCOPED_TRACE(program);
        const ProcessResult build = test::CompileForWindows(WindowsTarget::Win32, dir.File(program));
        EXPECT_NE(build.exitCode, 0);
        EXPECT_NE((build.out + build.err).find("This unit is for win64 only: make one unit for both machines"),
                  std::string::npos)
            << build.out << build.err;
    }
}

}  // namespace
}  // namespace vintrel
