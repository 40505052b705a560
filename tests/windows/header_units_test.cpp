#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "c_sizes.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"

// Units that vintrel-cli writes from a DLL's C header (--header), parsed for
// the DLL's machine, compiled by Free Pascal for Windows against the real
// Windows unit. Programs calling zlib (cdecl, gzprintf variadic), kernel32
// (stdcall) and a DLL of both conventions through them run under Wine, the
// 32-bit ones under the 32-bit Wine (tests named Win32Wine), where the
// calling conventions, which come from the header alone, must be right.
// The units that only compile are made from this machine's 64-bit Wine DLLs
// for both targets (the names are the same in 32-bit Windows; their routines
// are all cdecl, 64-bit Windows' one convention); the 32-bit kernel32
// programs' from the 32-bit Wine's own kernel32.dll.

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
            const std::string unit = WriteUnit(dll, pair.header, dir, loader);
            const ProcessResult build = test::CompileForWindows(target, unit);
            EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
            // Delphi's default switches: {$J-}, String as UnicodeString.
            const ProcessResult delphi = test::CompileWithDelphiDefaults(target, unit);
            EXPECT_EQ(delphi.exitCode, 0) << delphi.out << delphi.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealPairs, HeaderUnit, testing::ValuesIn(Pairs()),
                         [](const testing::TestParamInfo<HeaderPair>& info) { return info.param.name; });

struct HeaderProgram {
    HeaderPair pair;
    std::string program;  // a fixture beside this file
    bool besideProgram;   // the DLL goes into the program's folder (not one of Wine's own)
    std::string printed;  // by the program under Wine, LF line ends
    bool loader = false;  // the unit loads the DLL itself
};

// The unit and the program for `target`, run under Wine.
void ExpectProgramRuns(const HeaderProgram& p, WindowsTarget target)
{
    const TempDir dir;
    const std::string dll = target == WindowsTarget::Win64 ? p.pair.dll64 : p.pair.dll32;
    WriteUnit(dll, p.pair.header, dir, p.loader);
    const std::string program = dir.File(p.program);
    std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/" + p.program, program);
    const ProcessResult build = test::CompileForWindows(target, program);
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
    if (p.besideProgram)
        std::filesystem::copy_file(dll, dir.File(FileName(dll)));
    const ProcessResult run = test::RunUnderWine(target, test::ExeOf(program));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, WithCrLf(p.printed));
}

const HeaderProgram Zlib = {Pairs().front(), "use_zlib.pas", true,
                            "compress=0 smaller=TRUE uncompress=0 vintrel vintrel vintrel vintrel vintrel vintrel\n"
                            "gzclose=0\n"
                            "gzread=57 vintrel vintrel vintrel vintrel vintrel vintrel answer=42\n"};

TEST(HeaderProgramUnderWine, ZlibCompressesAndWritesAndReadsAGzFile)
{
    ExpectProgramRuns(Zlib, WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineZlibCompressesAndWritesAndReadsAGzFile)
{
    ExpectProgramRuns(Zlib, WindowsTarget::Win32);
}

const std::string Kernel32Printed = "lstrlenA=7\nlstrcmpiA=0\nMulDiv=21\nSetEnvironmentVariableA=TRUE\n"
                                    "GetEnvironmentVariableA=6 header\nGetCurrentProcessId>0=TRUE\n";

// Wine's own kernel32.dll of each target.
HeaderProgram Kernel32(bool loader)
{
    const std::string dll32 = test::Wine32DllDir() + "/kernel32.dll";
    return {{"kernel32", Pairs()[1].dll64, dll32, WINDOWS_API_HEADER}, "use_kernel32.pas", false, Kernel32Printed,
            loader};
}

TEST(HeaderProgramUnderWine, Kernel32RoutinesAnswer)
{
    ExpectProgramRuns(Kernel32(false), WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineKernel32RoutinesAnswer)
{
    ExpectProgramRuns(Kernel32(false), WindowsTarget::Win32);
}

// The loader unit of kernel32 declares its own GetProcAddress, SetErrorMode
// and FreeLibrary under other identifiers, so its loading code still calls
// the Windows unit's.
TEST(HeaderProgramUnderWine, Kernel32RoutinesAnswerThroughTheLoader)
{
    ExpectProgramRuns(Kernel32(true), WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineKernel32RoutinesAnswerThroughTheLoader)
{
    ExpectProgramRuns(Kernel32(true), WindowsTarget::Win32);
}

// mixed.dll's stdcall and cdecl routines, exported under decorated and plain
// names, each found from the header and declared with its own convention.
TEST(HeaderProgramUnderWine, Win32WineMixedConventionsUnderDecoratedAndPlainNames)
{
    const HeaderPair mixed = {"mixed", "", MIXED_DLL_I686, std::string(WINDOWS_FIXTURES) + "/mixed.h"};
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        ExpectProgramRuns({mixed, "use_mixed.pas", true,
                           "MixMulStd=49\nMixSubStd=2005\nMixScaleStd=15000000001\nMixAdd=1005\nMixHalf=2.50\n",
                           loader},
                          WindowsTarget::Win32);
    }
}

// deflateInit and inflateInit are the routines made from zlib.h's macros:
// deflateInit_ and inflateInit_ refuse another version or size than the
// header's, so TRUE shows that they pass them. The loader unit's call the
// routines it fetches.
HeaderProgram ZlibStream(bool loader)
{
    return {Pairs().front(), "use_zlib_stream.pas", true,
            "deflateInit=TRUE\ndeflate=TRUE total_in=63 smaller=TRUE allocated=TRUE\n"
            "deflateEnd=TRUE\ninflateInit=TRUE\ninflate=TRUE\n"
            "vintrel vintrel vintrel vintrel vintrel vintrel vintrel vintrel\n"
            "inflateEnd=TRUE\nwrong size=TRUE\n",
            loader};
}

TEST(HeaderProgramUnderWine, ZlibStreamsThroughTheHeadersRecordConstantsCallbacksAndMacros)
{
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        ExpectProgramRuns(ZlibStream(loader), WindowsTarget::Win64);
    }
}

// z_stream is laid out for i686 there: 56 bytes, with 4-byte pointers.
TEST(HeaderProgramUnderWine, Win32WineZlibStreamsThroughTheHeadersRecordConstantsCallbacksAndMacros)
{
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        ExpectProgramRuns(ZlibStream(loader), WindowsTarget::Win32);
    }
}

// wrap_open_ answers -1 for another version and -2 for another size, so 0
// shows that the routines made from the macros pass the header's; wrap_keep_
// answers 1 for -1 (WRAP_TRANSIENT, copying the text) and 2 for 0
// (WRAP_STATIC, keeping the pointer); mode 3 is WRAP_MODE_FAST, which
// wrap_open_fast passes through wrap_open.
const std::string WrappersPrinted = "wrap_open=0 mode=7\nwrap_open_fast=0 mode=3\nwrap_keep=1 tag=copied\n"
                                    "wrap_keep_static=2 kept=TRUE\nwrap_keep_=1\nwrong size=-2\n";

void ExpectWrappersRun(WindowsTarget target)
{
    const HeaderPair wrappers = {"wrappers", WRAPPERS_DLL_X86_64, WRAPPERS_DLL_I686,
                                 std::string(WINDOWS_FIXTURES) + "/wrappers.h"};
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        ExpectProgramRuns({wrappers, "use_wrappers.pas", true, WrappersPrinted, loader}, target);
    }
}

TEST(HeaderProgramUnderWine, WrapperMacrosAndCastConstantsReachTheDll)
{
    ExpectWrappersRun(WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineWrapperMacrosAndCastConstantsReachTheDll)
{
    ExpectWrappersRun(WindowsTarget::Win32);
}

// The routines made from macro_cases.h's macros, compiled with range checks
// and run, print what C gives: lib_flag(5) is lib_two(700, 5) (a parameter
// named lib_flags once captured LIB_FLAGS and gave 505), lib_init passes the
// header's version and the user's name (1), _lib_big_ (renamed, as the loader
// form's variable of lib_big_ is _lib_big_) passes High(UInt64) and shifts it
// by 60 (15; in hex the argument was -1 and failed the range check). lib_gone
// given (Ignore), lib_gone_twice is left out and named, and the unit compiles.
void ExpectMacroCasesRun(WindowsTarget target)
{
    const std::string dll = target == WindowsTarget::Win64 ? MACRO_CASES_DLL_X86_64 : MACRO_CASES_DLL_I686;
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        const TempDir dir;
        test::WriteFileBytes(dir.File("gone.decls"), "(Ignore)\tlib_gone\n");
        std::vector<std::string> args = {test::CliPath(), "unit", dll, "--header",
                                         std::string(WINDOWS_FIXTURES) + "/macro_cases.h", "--decls",
                                         dir.File("gone.decls"), "-o", dir.File("macro_cases.pas")};
        if (loader)
            args.push_back("--loader");
        const ProcessResult written = RunProcess(args);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        EXPECT_NE(written.err.find("1 routine made from the header's macros not written, as what it calls is no "
                                   "routine of the unit: lib_gone_twice"),
                  std::string::npos)
            << written.err;
        const std::string program = dir.File("use_macro_cases.pas");
        std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/use_macro_cases.pas", program);
        const ProcessResult build = test::CompileWithRangeChecks(target, program);
        ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
        std::filesystem::copy_file(dll, dir.File("macro_cases.dll"));
        const ProcessResult run = test::RunUnderWine(target, test::ExeOf(program));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, WithCrLf("lib_flag=705\nlib_init=1\n_lib_big_=15\n"));
    }
}

TEST(HeaderProgramUnderWine, MacroRoutinesGiveCsResultsUnderRangeChecks)
{
    ExpectMacroCasesRun(WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineMacroRoutinesGiveCsResultsUnderRangeChecks)
{
    ExpectMacroCasesRun(WindowsTarget::Win32);
}

// Free Pascal's objfpc mode passes no Pointer constant as a procedural type
// and Delphi takes no typecast to one in a constant: the unit's constants
// must pass to a destructor parameter of another procedural type of the same
// signature from a program in every mode (the unit itself in Delphi mode, as
// the FPC option writes it), and reach the DLL as -1 and 0.
TEST(HeaderProgramUnderWine, CastConstantsPassAsDestructorsInEveryMode)
{
    const TempDir dir;
    const ProcessResult written =
        RunProcess({test::CliPath(), "unit", SQLITE3_SHAPE_DLL_X86_64, "--header",
                    std::string(WINDOWS_FIXTURES) + "/sqlite3_shape.h", "--fpc", "-o", dir.File("sqlite3_shape.pas")});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string program = dir.File("use_sqlite3_shape.pas");
    std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/use_sqlite3_shape.pas", program);
    for (const char* mode : {"objfpc", "delphiunicode", "delphi"}) {
        // Else Free Pascal keeps the unit compiled in the mode before.
        std::filesystem::remove(dir.File("sqlite3_shape.ppu"));
        const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, program, mode);
        ASSERT_EQ(build.exitCode, 0) << mode << ": " << build.out << build.err;
    }
    std::filesystem::copy_file(SQLITE3_SHAPE_DLL_X86_64, dir.File("sqlite3_shape.dll"));
    const ProcessResult run = test::RunUnderWine(test::ExeOf(program));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, WithCrLf("transient=1\nstatic=2\n"));
}

// A row that windows.h declares with a record by value is filled, and the
// call passes it as Windows does: with x and y swapped the outside point
// would be inside.
TEST(HeaderProgramUnderWine, User32TakesAPointByValue)
{
    ExpectProgramRuns({Pairs()[2], "use_user32.pas", false, "PtInRect=TRUE FALSE\n"}, WindowsTarget::Win64);
}

// The records of fixtures/layout.h, as the C compiler names them.
const std::vector<std::pair<std::string, std::string>> LayoutRecords = {
    {"struct holes", "holes"}, {"arrays", "arrays"}, {"number", "number"}, {"packed1", "packed1"},
    {"nested", "nested"},      {"mixed", "mixed"},   {"inner", "inner"},   {"outer", "outer"},
    {"point16", "point16"},    {"bits", "bits"}};

// The C report ends its lines with LF, the program's own lines with CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r' ? 1 : 0)));
    return lines;
}

// The 64-bit program prints the sizes and offsets that the C compiler gave
// layout.dll, then its own through the unit: they must be the same, record
// for record. Then it calls routines taking and giving records by value, by
// typed pointer and a callback.
TEST(HeaderLayout, RecordsHaveCsSizesAndOffsetsUnderWine)
{
    const TempDir dir;
    WriteUnit(LAYOUT_DLL_X86_64, std::string(WINDOWS_FIXTURES) + "/layout.h", dir, false);
    const std::string program = dir.File("use_layout.pas");
    std::filesystem::copy_file(std::string(WINDOWS_FIXTURES) + "/use_layout.pas", program);
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, program);
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
    std::filesystem::copy_file(LAYOUT_DLL_X86_64, dir.File("layout.dll"));
    const ProcessResult run = test::RunUnderWine(test::ExeOf(program));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> lines = Lines(run.out);
    const std::size_t count = LayoutRecords.size();
    ASSERT_EQ(lines.size(), 2 * count + 2 + 8) << run.out;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(lines[i].substr(0, lines[i].find(' ')), LayoutRecords[i].second);
        EXPECT_EQ(lines[count + 1 + i], lines[i]) << "C's layout first, Pascal's second";
    }
    const std::vector<std::string> calls(lines.begin() + 2 * count + 2, lines.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"holes_sum=6.5", "number_int=77", "make_packed=p 41 42",
                                               "point16_sum=42", "make_point16=-5 9", "apply=41",
                                               "fill_mixed=m TRUE 1048576 4000000000",
                                               "constants=1.0 16 -3 4294967295 0.5 32 5"}));
}

std::vector<std::string> LayoutPascalNames()
{
    std::vector<std::string> names;
    for (const auto& [cName, pascalName] : LayoutRecords)
        names.push_back(pascalName);
    return names;
}

// Each record's size as i686 gcc gives it.
std::vector<std::string> GccI686Sizes(const TempDir& dir)
{
    std::vector<std::string> types;
    for (const auto& [cName, pascalName] : LayoutRecords)
        types.push_back(cName);
    return test::GccSizes(MINGW_I686_GCC, dir, "#include \"layout.h\"\n", types, WINDOWS_FIXTURES);
}

// Nothing 32-bit runs here: the unit written for the i686 DLL must compile
// for win32 with its own checks and with i686 gcc's sizes, and a wrong size
// must stop the build.
TEST(HeaderLayout, RecordsHaveI686GccsSizesAtCompileTime)
{
    const TempDir dir;
    WriteUnit(LAYOUT_DLL_I686, std::string(WINDOWS_FIXTURES) + "/layout.h", dir, false);
    std::vector<std::string> sizes = GccI686Sizes(dir);
    ASSERT_EQ(sizes.size(), LayoutRecords.size());
    EXPECT_EQ(sizes[0], "24") << "struct holes: a double is 8-aligned in i686 Windows' structs, not 4 as on Linux";
    const std::string program = dir.File("check_layout.pas");
    test::WriteFileBytes(program, test::SizeCheckProgram("layout", LayoutPascalNames(), sizes));
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win32, program);
    EXPECT_EQ(build.exitCode, 0) << build.out << build.err;

    sizes[0] = "16";
    test::WriteFileBytes(program, test::SizeCheckProgram("layout", LayoutPascalNames(), sizes));
    const ProcessResult wrong = test::CompileForWindows(WindowsTarget::Win32, program);
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.out.find("holes is not 16 bytes"), std::string::npos) << wrong.out;
}

const std::string TargetProbeHeader = std::string(WINDOWS_FIXTURES) + "/target_probe.h";

// The header is read for the DLL's machine: the 64-bit program passes a
// value beyond 32 bits through a typedef chosen under _WIN64, and calls f and
// _f, which a 64-bit DLL exports as two routines.
HeaderPair TargetProbe()
{
    return {"target_probe", TARGET_PROBE_DLL_X86_64, TARGET_PROBE_DLL_I686, TargetProbeHeader};
}

TEST(HeaderProgramUnderWine, TheHeaderIsReadForTheDllsMachine)
{
    ExpectProgramRuns({TargetProbe(), "use_target_probe.pas", true, "next_size=9223372036854775807\nf=42\n_f=2.50\n"},
                      WindowsTarget::Win64);
}

// For the 32-bit DLL the typedef is 32 bits wide.
TEST(HeaderProgramUnderWine, Win32WineTheHeaderIsReadForTheDllsMachine)
{
    ExpectProgramRuns({TargetProbe(), "use_target_probe.pas", true, "next_size=2147483647\nf=42\n_f=2.50\n"},
                      WindowsTarget::Win32);
}

// The library's own types as C means them, on both machines: its BOOL of one
// byte (C returns 0 for 0x100), a packed enum's result of one byte (200 for
// 0x1C8), enum fields at C's offsets, 0.1f as the same float, the 64-bit
// unsigned maximum unsigned.
const std::string TypesPrinted = "flag=0 1\nkind=200 size=1\nmed=7 -1\ntagged=1201 TRUE\ntenth=TRUE\n"
                                 "umax=TRUE 18446744073709551615\n";

HeaderPair Types()
{
    return {"types", TYPES_DLL_X86_64, TYPES_DLL_I686, std::string(WINDOWS_FIXTURES) + "/types.h"};
}

TEST(HeaderProgramUnderWine, TheLibrarysOwnTypesMeanWhatCSays)
{
    ExpectProgramRuns({Types(), "use_types.pas", true, TypesPrinted}, WindowsTarget::Win64);
    ExpectProgramRuns({Types(), "use_types.pas", true, TypesPrinted, true}, WindowsTarget::Win64);
}

TEST(HeaderProgramUnderWine, Win32WineTheLibrarysOwnTypesMeanWhatCSays)
{
    ExpectProgramRuns({Types(), "use_types.pas", true, TypesPrinted}, WindowsTarget::Win32);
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
