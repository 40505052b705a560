#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

// Units written by vintrel-cli for real DLLs, compiled by Free Pascal for
// Windows into a program that calls every routine. The programs run under
// Wine, the 32-bit ones under the 32-bit Wine (tests named Win32Wine), and
// must print what the DLL's own source defines; there the calling conventions
// count. The 32-bit programs' import tables must also name the DLL and each
// routine by the name or ordinal the unit gives: a wrong ordinal that happens
// to reach a routine with the same answer would pass the run alone.

namespace vintrel {
namespace {

using test::ExportsOf;
using test::ImportedRoutine;
using test::ImportsOf;
using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

// One step of the calling program: the routines it needs (lines of a
// declarations list, KIND TAB NAME TAB PARMS), the Pascal statements that call
// them and print the results, and what they print. A cdecl routine's PARMS
// say so; a stdcall routine's say nothing, so --stdcall gives it its
// directive, and a unit made without that option gets it in the PARMS.
struct Call {
    std::vector<std::string> declarations;
    std::string statements;
    std::string printed;
    bool stdcall = false;  // the routines are stdcall in the DLL and declared so
};

struct DllUnderTest {
    std::string stem;  // the file is <stem>.dll
    std::string dll64;
    std::string dll32;
    std::string variables;  // the program's var section, if any
    std::vector<Call> calls;
    std::string otherDeclarations;  // lines of rows that declare no routine
};

const DllUnderTest Probe = {
    "probe", PROBE_DLL_X86_64, PROBE_DLL_I686, "Filled, Written: Integer;",
    {
        {{"Function\tProbeAdd\t(A, B: Integer): Integer; cdecl;"}, "WriteLn('ProbeAdd=', ProbeAdd(2, 3));",
         "ProbeAdd=1005"},
        {{"Function\tProbeScale\t(Value: Int64; Factor: Integer): Int64; cdecl;"},
         "WriteLn('ProbeScale=', ProbeScale(5000000000, 3));", "ProbeScale=15000000000"},
        {{"Function\tProbeHalf\t(Value: Double): Double; cdecl;"}, "WriteLn('ProbeHalf=', ProbeHalf(5.0):0:2);",
         "ProbeHalf=2.50"},
        {{"Function\tProbeLength\t(Text: PChar): Integer; cdecl;"}, "WriteLn('ProbeLength=', ProbeLength('vintrel'));",
         "ProbeLength=7"},
        {{"Function\tProbeFill\t(Seed: Integer; var Filled: Integer): Integer; cdecl;"},
         "Written := ProbeFill(14, Filled); WriteLn('ProbeFill=', Written, ' Filled=', Filled);",
         "ProbeFill=1 Filled=42"},
        {{"Function\tProbeVersion\t:Integer; cdecl;"}, "WriteLn('ProbeVersion=', ProbeVersion);",
         "ProbeVersion=20261216"},
        {{"Procedure\tProbeCount\t; cdecl;", "Function\tProbeCounted\t:Integer; cdecl;"},
         "ProbeCount; ProbeCount; WriteLn('ProbeCounted=', ProbeCounted);", "ProbeCounted=2"},
        {{"Function\tProbeMulStd\t(A, B: Integer): Integer;"}, "WriteLn('ProbeMulStd=', ProbeMulStd(6, 7));",
         "ProbeMulStd=49", true},
        {{"Function\tProbeMixStd\t(A: Integer; B: Double; C: Int64): Double;"},
         "WriteLn('ProbeMixStd=', ProbeMixStd(1, 0.5, 5000000000):0:2);", "ProbeMixStd=5000000001.50", true},
        {{"Procedure\tProbeCountStd\t", "Function\tProbeCountedStd\t:Integer;"},
         "ProbeCountStd; ProbeCountStd; WriteLn('ProbeCountedStd=', ProbeCountedStd);", "ProbeCountedStd=200", true},
    },
    ""};

// Debian's zlib1.dll (libz-mingw-w64), typed as zlib.h declares it; an
// unsigned long is 32 bits on Windows. Wine's user32.dll imports a zlib1.dll
// of Wine's own, so under Wine the programs call that one: Debian's Wine
// ships libz-mingw-w64's file with only Wine's builtin mark added.
const DllUnderTest Zlib = {
    "zlib1", ZLIB_DLL_X86_64, ZLIB_DLL_I686,
    "Original, RoundTrip: AnsiString;\n"
    "  Deflated, Inflated: array[0..255] of Byte;\n"
    "  DeflatedLen, InflatedLen: Cardinal;\n"
    "  Deflating, Inflating: Integer;",
    {
        {{"Function\tzlibVersion\t:PChar; cdecl;"}, "WriteLn('zlibVersion=', zlibVersion);",
         "zlibVersion=" ZLIB_HEADER_VERSION},
        // CBF43926 is CRC-32's check value, the CRC of "123456789".
        {{"Function\tcrc32\t(Crc: Cardinal; Buf: PChar; Len: Cardinal): Cardinal; cdecl;"},
         "WriteLn('crc32=', IntToHex(crc32(0, '123456789', 9), 8));", "crc32=CBF43926"},
        {{"Function\tcompress\t(Dest: Pointer; var DestLen: Cardinal; Source: Pointer; SourceLen: Cardinal): "
          "Integer; cdecl;",
          "Function\tuncompress\t(Dest: Pointer; var DestLen: Cardinal; Source: Pointer; SourceLen: Cardinal): "
          "Integer; cdecl;"},
         "Original := 'vintrel vintrel vintrel vintrel vintrel vintrel';\n"
         "    DeflatedLen := SizeOf(Deflated);\n"
         "    Deflating := compress(@Deflated, DeflatedLen, PChar(Original), Length(Original));\n"
         "    InflatedLen := SizeOf(Inflated);\n"
         "    Inflating := uncompress(@Inflated, InflatedLen, @Deflated, DeflatedLen);\n"
         "    SetString(RoundTrip, PChar(@Inflated), InflatedLen);\n"
         "    WriteLn('compress=', Deflating, ' smaller=', DeflatedLen < Cardinal(Length(Original)), ' uncompress=', "
         "Inflating, ' ', RoundTrip);",
         "compress=0 smaller=TRUE uncompress=0 vintrel vintrel vintrel vintrel vintrel vintrel"},
    },
    "Comment\tzlibCompileFlags\tnot called here\n"};

struct UnitCase {
    const DllUnderTest* dll;
    bool loader;
    bool index;
    bool stdcall;
};

std::string CaseName(const UnitCase& c)
{
    return c.dll->stem + (c.loader ? "_loader" : "_external") + (c.index ? "_index" : "") +
           (c.stdcall ? "_stdcall" : "");
}

// Names the case in gtest's messages, where it would print the struct's bytes.
void PrintTo(const UnitCase& c, std::ostream* out)
{
    *out << CaseName(c);
}

// A stdcall unit declares the DLL's stdcall routines; the others declare them all.
std::vector<const Call*> CallsOf(const UnitCase& c)
{
    std::vector<const Call*> calls;
    for (const Call& call : c.dll->calls) {
        if (call.stdcall || !c.stdcall)
            calls.push_back(&call);
    }
    return calls;
}

std::vector<std::string> RoutineNames(const std::vector<const Call*>& calls)
{
    std::vector<std::string> names;
    for (const Call* call : calls) {
        for (const std::string& line : call->declarations) {
            const auto tab = line.find('\t');
            names.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
        }
    }
    return names;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The calling program: every call inside one try, so a failure prints its
// exception's class and message instead of stopping the program.
std::string ProgramText(const UnitCase& c)
{
    std::string statements;
    for (const Call* call : CallsOf(c))
        statements += "    " + call->statements + "\n";
    const std::string& stem = c.dll->stem;
    const std::string& variables = c.dll->variables;
    return "program call_" + stem + ";\n\nuses SysUtils, " + stem + ";\n\n" +
           (variables.empty() ? "" : "var\n  " + variables + "\n") + "begin\n  try\n" + statements +
           "  except\n    on E: Exception do\n      WriteLn(E.ClassName, ': ', E.Message);\n  end;\nend.\n";
}

// A declarations line with stdcall after its PARMS, as a header gives it.
std::string WithStdcall(const std::string& line)
{
    return line + (line.back() == '\t' ? "; stdcall;" : " stdcall;");
}

// Writes the case's declarations list beside `dll` and the unit vintrel-cli makes of both.
void WriteUnit(const UnitCase& c, const std::string& dll)
{
    const std::string folder = std::filesystem::path(dll).parent_path().string();
    std::string declarations = c.dll->otherDeclarations;
    for (const Call* call : CallsOf(c)) {
        for (const std::string& line : call->declarations)
            declarations += (call->stdcall && !c.stdcall ? WithStdcall(line) : line) + "\n";
    }
    test::WriteFileBytes(folder + "/unit.decls", declarations);
    std::vector<std::string> args = {test::CliPath(), "unit", dll, "--decls", folder + "/unit.decls",
                                     "-o", folder + "/" + c.dll->stem + ".pas"};
    for (const auto& [on, option] : {std::pair{c.loader, "--loader"}, {c.index, "--index"}, {c.stdcall, "--stdcall"}}) {
        if (on)
            args.push_back(option);
    }
    const ProcessResult unit = RunProcess(args);
    EXPECT_EQ(unit.exitCode, 0) << unit.err;
}

class UnitOnWindows : public testing::TestWithParam<UnitCase> {
protected:
    // In `folder`: the DLL for `target`, its unit and the calling program,
    // compiled for `target`. Returns the program's path.
    std::string BuildProgram(WindowsTarget target, const std::string& folder)
    {
        const UnitCase& c = GetParam();
        const std::string dll = folder + "/" + c.dll->stem + ".dll";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(target == WindowsTarget::Win64 ? c.dll->dll64 : c.dll->dll32, dll);
        WriteUnit(c, dll);
        const std::string program = folder + "/call_" + c.dll->stem + ".pas";
        test::WriteFileBytes(program, ProgramText(c));
        const ProcessResult build = test::CompileForWindows(target, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        return program;
    }

    std::string ExpectedOutput() const
    {
        std::string printed;
        for (const Call* call : CallsOf(GetParam()))
            printed += call->printed + "\r\n";
        return printed;
    }

    // The program for `target`, run under Wine in its folder.
    ProcessResult Run(WindowsTarget target, const std::string& wineDebug = "-all")
    {
        const std::string exe = test::ExeOf(BuildProgram(target, dir_.File(test::TargetName(target))));
        EXPECT_TRUE(std::filesystem::exists(exe));
        return test::RunUnderWine(target, exe, wineDebug);
    }

    void ExpectProgramPrintsWhatTheDllDefines(WindowsTarget target)
    {
        const ProcessResult run = Run(target);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, ExpectedOutput());
    }

    TempDir dir_;
};

TEST_P(UnitOnWindows, Win64ProgramPrintsWhatTheDllDefines)
{
    ExpectProgramPrintsWhatTheDllDefines(WindowsTarget::Win64);
}

TEST_P(UnitOnWindows, Win32WineProgramPrintsWhatTheDllDefines)
{
    ExpectProgramPrintsWhatTheDllDefines(WindowsTarget::Win32);
}

// As Delphi's default switches would have it ({$J-}, String as UnicodeString),
// for both machines: a program that names the unit compiles all of it.
TEST_P(UnitOnWindows, CompilesWithDelphisDefaultSwitches)
{
    const UnitCase& c = GetParam();
    for (const WindowsTarget target : {WindowsTarget::Win64, WindowsTarget::Win32}) {
        SCOPED_TRACE(test::TargetName(target));
        const std::string folder = dir_.File(test::TargetName(target));
        std::filesystem::create_directories(folder);
        const std::string dll = folder + "/" + c.dll->stem + ".dll";
        std::filesystem::copy_file(target == WindowsTarget::Win64 ? c.dll->dll64 : c.dll->dll32, dll);
        WriteUnit(c, dll);
        const std::string program = folder + "/use_unit.pas";
        test::WriteFileBytes(program, "program use_unit;\n\nuses " + c.dll->stem + ";\n\nbegin\nend.\n");
        const ProcessResult build = test::CompileWithDelphiDefaults(target, program);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
    }
}

// For DLLs that Wine has no builtin of: one that Wine's own DLLs import is
// loaded into every program, so it cannot be missing, and FreeLibrary only
// drops the program's reference to it.
class UnitOfItsOwnDllOnWindows : public UnitOnWindows {
protected:
    // The loader unit frees the DLL at exit; an imported DLL stays loaded until the process ends.
    void ExpectDllUnloadedOnlyInLoaderMode(WindowsTarget target);
    void ExpectProgramWithoutTheDll(WindowsTarget target);
};

void UnitOfItsOwnDllOnWindows::ExpectDllUnloadedOnlyInLoaderMode(WindowsTarget target)
{
    const UnitCase& c = GetParam();
    // +loaddll traces every DLL loaded and unloaded on standard error.
    const ProcessResult run = Run(target, "+loaddll");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    bool unloaded = false;
    std::string line;
    for (std::istringstream err(run.err); std::getline(err, line);) {
        unloaded = unloaded || (line.find("Unloaded module") != std::string::npos &&
                                Lower(line).find("\\" + c.dll->stem + ".dll\"") != std::string::npos);
    }
    EXPECT_EQ(unloaded, c.loader) << run.err;
}

void UnitOfItsOwnDllOnWindows::ExpectProgramWithoutTheDll(WindowsTarget target)
{
    const UnitCase& c = GetParam();
    const std::string folder = dir_.File(test::TargetName(target));
    const std::string exe = test::ExeOf(BuildProgram(target, folder));
    std::filesystem::remove(folder + "/" + c.dll->stem + ".dll");

    const ProcessResult run = test::RunUnderWine(target, exe);
    if (c.loader) {
        // The first call raises the unit's own exception, which the program
        // catches after the label that call's line starts with.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, testing::EndsWith("E" + c.dll->stem + ": " + c.dll->stem + ".DLL not found\r\n"));
        EXPECT_EQ(run.out.find("\r\n"), run.out.size() - 2) << run.out;
    } else {
        // Windows refuses to start a program whose imported DLL is missing.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
    }
}

TEST_P(UnitOfItsOwnDllOnWindows, Win64ProgramUnloadsTheDllOnlyInLoaderMode)
{
    ExpectDllUnloadedOnlyInLoaderMode(WindowsTarget::Win64);
}

TEST_P(UnitOfItsOwnDllOnWindows, Win32WineProgramUnloadsTheDllOnlyInLoaderMode)
{
    ExpectDllUnloadedOnlyInLoaderMode(WindowsTarget::Win32);
}

TEST_P(UnitOfItsOwnDllOnWindows, Win64ProgramWithoutTheDll)
{
    ExpectProgramWithoutTheDll(WindowsTarget::Win64);
}

TEST_P(UnitOfItsOwnDllOnWindows, Win32WineProgramWithoutTheDll)
{
    ExpectProgramWithoutTheDll(WindowsTarget::Win32);
}

TEST_P(UnitOnWindows, Win32ProgramImportsWhatTheUnitNames)
{
    const UnitCase& c = GetParam();
    const std::string folder = dir_.File("win32");
    const std::string exe = test::ExeOf(BuildProgram(WindowsTarget::Win32, folder));
    ASSERT_TRUE(std::filesystem::exists(exe));

    std::vector<ImportedRoutine> fromDll;
    for (const ImportedRoutine& import : ImportsOf(WindowsTarget::Win32, exe)) {
        if (Lower(import.dll) == c.dll->stem + ".dll")
            fromDll.push_back(import);
    }
    const std::vector<std::string> names = RoutineNames(CallsOf(c));
    if (c.loader) {
        // It loads the DLL itself: the names for LoadLibrary and GetProcAddress are in its data.
        EXPECT_TRUE(fromDll.empty()) << "a loader unit's program imports nothing from " << c.dll->stem;
        const std::string bytes = test::ReadFileBytes(exe);
        EXPECT_NE(bytes.find(c.dll->stem + ".DLL" + '\0'), std::string::npos);
        for (const std::string& name : names)
            EXPECT_NE(bytes.find(name + '\0'), std::string::npos) << name;
        return;
    }
    ASSERT_EQ(fromDll.size(), names.size());
    const auto exports = ExportsOf(WindowsTarget::Win32, folder + "/" + c.dll->stem + ".dll");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto exported = std::find_if(exports.begin(), exports.end(), [&](const auto& e) { return e.name == name; });
        ASSERT_NE(exported, exports.end());
        const auto imported = std::find_if(fromDll.begin(), fromDll.end(), [&](const ImportedRoutine& i) {
            return c.index ? i.name.empty() && i.ordinal == exported->ordinal : i.name == name;
        });
        EXPECT_NE(imported, fromDll.end()) << (c.index ? "no import by ordinal " + std::to_string(exported->ordinal)
                                                        : "no import by name");
    }
}

// ProbeMulStd, stdcall in the DLL, declared without its convention: the unit
// compiles, links and imports the right routine alike.
const DllUnderTest ProbeWithoutStdcall = {
    "probe", PROBE_DLL_X86_64, PROBE_DLL_I686, "",
    {{{"Function\tProbeMulStd\t(A, B: Integer): Integer;"},
      "WriteLn('calling'); WriteLn('ProbeMulStd=', ProbeMulStd(6, 7));", "calling\r\nProbeMulStd=49"}},
    ""};

class UnitWithoutItsConvention : public UnitOnWindows {};

// 64-bit Windows has one calling convention: the unit is right there.
TEST_P(UnitWithoutItsConvention, Win64ProgramPrintsWhatTheDllDefines)
{
    ExpectProgramPrintsWhatTheDllDefines(WindowsTarget::Win64);
}

// On 32-bit Windows Free Pascal's default (register) passes A and B in
// registers, where ProbeMulStd does not look for them, and ProbeMulStd
// removes 8 bytes from a stack the caller never pushed them on: the proof
// that the 32-bit runs tell a wrong convention from a right one.
TEST_P(UnitWithoutItsConvention, Win32WineProgramGoesWrong)
{
    const ProcessResult run = Run(WindowsTarget::Win32);
    // The program ran up to the call, and the call went wrong.
    EXPECT_THAT(run.out, testing::StartsWith("calling\r\n")) << run.err;
    EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("ProbeMulStd=49")));
}

const std::vector<UnitCase> ProbeCases = {
    {&Probe, false, false, false}, {&Probe, false, true, false}, {&Probe, false, false, true},
    {&Probe, false, true, true},   {&Probe, true, false, false}, {&Probe, true, false, true},
};
const std::vector<UnitCase> ZlibCases = {
    {&Zlib, false, false, false}, {&Zlib, false, true, false}, {&Zlib, true, false, false},
};

std::string ParamName(const testing::TestParamInfo<UnitCase>& info)
{
    return CaseName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Probe, UnitOnWindows, testing::ValuesIn(ProbeCases), ParamName);
INSTANTIATE_TEST_SUITE_P(Zlib, UnitOnWindows, testing::ValuesIn(ZlibCases), ParamName);
INSTANTIATE_TEST_SUITE_P(Probe, UnitOfItsOwnDllOnWindows, testing::ValuesIn(ProbeCases), ParamName);
INSTANTIATE_TEST_SUITE_P(ProbeWithoutStdcall, UnitWithoutItsConvention,
                         testing::Values(UnitCase{&ProbeWithoutStdcall, false, false, false},
                                         UnitCase{&ProbeWithoutStdcall, true, false, false}),
                         ParamName);

}  // namespace
}  // namespace vintrel

namespace vintrel {
namespace {

// The hand-written fixture with every line end replaced: `ends` cycles.
std::string WithLineEnds(const std::string& text, const std::vector<std::string>& ends)
{
    std::string out;
    std::size_t line = 0;
    for (const char c : text) {
        if (c == '\n')
            out += ends[line++ % ends.size()];
        else
            out += c;
    }
    return out;
}

// A hand-written zlib unit in the usual lower-case `external ... name ...`
// style, with LF, CR LF and mixed line ends, read into the table of the real
// zlib1.dll of `target`: every heading finds its row, the external clauses
// stay out of the texts, and the unit Vintrel builds compiles and runs.
void ExpectHandWrittenZlibUnitRuns(WindowsTarget target, const std::string& zlibDll)
{
    std::ifstream fixture(std::string(WINDOWS_FIXTURES) + "/zlib_by_hand.pas", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    for (const std::vector<std::string>& ends : std::vector<std::vector<std::string>>{{"\n"}, {"\r\n"}, {"\n", "\r\n", "\r"}}) {
        SCOPED_TRACE(ends.size() == 1 ? (ends[0] == "\n" ? "LF" : "CR LF") : "mixed");
        const test::TempDir dir;
        const std::string dll = dir.File("zlib1.dll");
        std::filesystem::copy_file(zlibDll, dll);
        test::WriteFileBytes(dir.File("by_hand.pas"), WithLineEnds(text, ends));
        const test::ProcessResult written =
            test::RunProcess({test::CliPath(), "unit", dll, "--read", dir.File("by_hand.pas"), "-o", dir.File("zlib1.pas")});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        EXPECT_EQ(written.err, "");
        const std::string program = dir.File("use_zlib_by_hand.pas");
        std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/use_zlib_by_hand.pas", program);
        const test::ProcessResult build = test::CompileForWindows(target, program);
        ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
        const test::ProcessResult run = test::RunUnderWine(target, test::ExeOf(program));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "version=TRUE\r\nadler32=3349613681\r\nbound=TRUE\r\ncompress=0\r\nuncompress=0\r\nsame=TRUE\r\n");
    }
}

TEST(HandWrittenUnitOnWindows, Win64ZlibUnitReadsIntoTheRealDllsTable)
{
    ExpectHandWrittenZlibUnitRuns(WindowsTarget::Win64, ZLIB_DLL_X86_64);
}

// The unit's cdecl directives count here: 32-bit Windows has more than one convention.
TEST(HandWrittenUnitOnWindows, Win32WineZlibUnitReadsIntoTheRealDllsTable)
{
    ExpectHandWrittenZlibUnitRuns(WindowsTarget::Win32, ZLIB_DLL_I686);
}

}  // namespace
}  // namespace vintrel
