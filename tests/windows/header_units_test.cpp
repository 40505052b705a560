#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

// Units that vintrel-cli writes from a DLL's C header (--header), parsed for
// the DLL's machine, compiled by Free Pascal for Windows against the real
// Windows unit. Programs calling zlib (gzprintf variadic) and kernel32
// through them run under Wine: the declarations come from the header alone.
// Wine's system DLLs are 64-bit only here; their names are the same in 32-bit
// Windows, so the win32 builds compile their 64-bit units (whose routines are
// all cdecl, 64-bit Windows' one convention).

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

const std::vector<WindowsTarget> Targets = {WindowsTarget::Win64, WindowsTarget::Win32};

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Writes the DLL's unit into `dir` and gives its path.
std::string WriteUnit(const std::string& dll, const std::string& header, const TempDir& dir, bool loader)
{
    const std::string unit = dir.File(std::filesystem::path(dll).stem().string() + ".pas");
    std::vector<std::string> args = {test::CliPath(), "unit", dll, "--header", header, "-o", unit};
    if (loader)
        args.push_back("--loader");
    const ProcessResult written = RunProcess(args);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    return unit;
}

std::string WithCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

struct HeaderPair {
    std::string name;
    std::string dll64;
    std::string dll32;
    std::string header;
};

void PrintTo(const HeaderPair& pair, std::ostream* out)
{
    *out << pair.name;
}

std::vector<HeaderPair> Pairs()
{
    std::vector<HeaderPair> pairs = {{"zlib1", ZLIB_DLL_X86_64, ZLIB_DLL_I686, ZLIB_HEADER}};
    for (const char* name : {"kernel32", "user32", "gdi32", "advapi32", "shell32", "version", "winmm", "ws2_32"}) {
        const std::string dll = std::string(WINE_DLL_DIR) + "/" + name + ".dll";
        pairs.push_back({name, dll, dll, WINDOWS_API_HEADER});
    }
    return pairs;
}

class HeaderUnit : public testing::TestWithParam<HeaderPair> {};

TEST_P(HeaderUnit, BothFormsCompileForWin64AndWin32)
{
    const HeaderPair& pair = GetParam();
    for (const WindowsTarget target : Targets) {
        for (const bool loader : {false, true}) {
            SCOPED_TRACE(test::TargetName(target) + (loader ? " loader" : " external"));
            const TempDir dir;
            const std::string dll = target == WindowsTarget::Win64 ? pair.dll64 : pair.dll32;
            const ProcessResult build = test::CompileForWindows(target, WriteUnit(dll, pair.header, dir, loader));
            EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealPairs, HeaderUnit, testing::ValuesIn(Pairs()),
                         [](const testing::TestParamInfo<HeaderPair>& info) { return info.param.name; });

struct HeaderProgram {
    HeaderPair pair;
    std::string program;  // a fixture beside this file
    bool besideProgram;   // the DLL goes into the program's folder (not one of Wine's own)
    std::string printed;  // by the 64-bit program under Wine, LF line ends
    bool loader = false;  // the unit loads the DLL itself
};

// The unit and the program for both targets; the 64-bit one runs.
void ExpectProgramRuns(const HeaderProgram& p)
{
    for (const WindowsTarget target : Targets) {
        SCOPED_TRACE(test::TargetName(target));
        const TempDir dir;
        const bool win64 = target == WindowsTarget::Win64;
        const std::string dll = win64 ? p.pair.dll64 : p.pair.dll32;
        WriteUnit(dll, p.pair.header, dir, p.loader);
        const std::string program = dir.File(p.program);
        std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/" + p.program, program);
        const ProcessResult build = test::CompileForWindows(target, program);
        ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
        if (!win64)
            continue;  // this machine runs no 32-bit code
        if (p.besideProgram)
            std::filesystem::copy_file(dll, dir.File(FileName(dll)));
        const ProcessResult run = test::RunUnderWine(test::ExeOf(program));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, WithCrLf(p.printed));
    }
}

TEST(HeaderProgramUnderWine, ZlibCompressesAndWritesAndReadsAGzFile)
{
    ExpectProgramRuns({Pairs().front(), "use_zlib.pas", true,
                       "compress=0 smaller=TRUE uncompress=0 vintrel vintrel vintrel vintrel vintrel vintrel\n"
                       "gzclose=0\n"
                       "gzread=57 vintrel vintrel vintrel vintrel vintrel vintrel answer=42\n"});
}

const std::string Kernel32Printed = "lstrlenA=7\nlstrcmpiA=0\nMulDiv=21\nSetEnvironmentVariableA=TRUE\n"
                                    "GetEnvironmentVariableA=6 header\nGetCurrentProcessId>0=TRUE\n";

TEST(HeaderProgramUnderWine, Kernel32RoutinesAnswer)
{
    ExpectProgramRuns({Pairs()[1], "use_kernel32.pas", false, Kernel32Printed});
}

// The loader unit of kernel32 declares its own GetProcAddress, SetErrorMode
// and FreeLibrary under other identifiers, so its loading code still calls
// the Windows unit's.
TEST(HeaderProgramUnderWine, Kernel32RoutinesAnswerThroughTheLoader)
{
    ExpectProgramRuns({Pairs()[1], "use_kernel32.pas", false, Kernel32Printed, true});
}

const std::string TargetProbeHeader = std::string(WINDOWS_FIXTURES) + "/target_probe.h";

// The header is read for the DLL's machine: the 64-bit program passes a
// value beyond 32 bits through a typedef chosen under _WIN64, and calls f and
// _f, which a 64-bit DLL exports as two routines.
TEST(HeaderProgramUnderWine, TheHeaderIsReadForTheDllsMachine)
{
    ExpectProgramRuns({{"target_probe", TARGET_PROBE_DLL_X86_64, TARGET_PROBE_DLL_I686, TargetProbeHeader},
                       "use_target_probe.pas", true, "next_size=9223372036854775807\nf=42\n_f=2.50\n"});
}

// probe_offset's uint64_t is undefined where the header is read alone: its
// row is reported with the error and left out of the unit. None of the
// functions of <stdio.h>, which it includes, is listed.
TEST(HeaderReport, ADeclarationWithAnErrorIsLeftOutAndNoSystemFunctionIsListed)
{
    for (const std::string dll : {TARGET_PROBE_DLL_X86_64, TARGET_PROBE_DLL_I686}) {
        SCOPED_TRACE(dll);
        const TempDir dir;
        const std::string unit = dir.File("target_probe.pas");
        const ProcessResult written =
            RunProcess({test::CliPath(), "unit", dll, "--header", TargetProbeHeader, "-o", unit});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        const std::string error = TargetProbeHeader + ":16:1: error: unknown type name 'uint64_t'";
        EXPECT_EQ(written.err, "vintrel-cli: " + TargetProbeHeader + ": 3 of 4 declared exports filled\n"
                               "vintrel-cli: Not filled for errors in their declarations: 1\n"
                               "vintrel-cli: Error in the declaration, not filled: probe_offset: " + error + "\n"
                               "vintrel-cli: 2 errors in the header, the first: " + error + "\n");
        EXPECT_EQ(test::ReadFileBytes(unit).find("probe_offset"), std::string::npos);
    }
}

}  // namespace
}  // namespace vintrel
