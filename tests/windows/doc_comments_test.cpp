/*
 * Has the command-line tool write units for each library and checks that they compile. Each
 * DocumentedLibrary reaches the test as its parameter; WriteBothMachinesUnit turns it into a unit
 * on disk and hands back the path, which goes to the compile helpers. Two comment forms, two
 * loading forms and two targets make eight rounds of three compilations, and nothing compiled is
 * run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

// Units for both machines that carry the header's documentation, in the plain
// and the XML form, compiled for win64 and win32: zlib.h's comments and a
// fixture whose comments hold what could end a Pascal comment early ("}",
// "*)") or break XML ("<", "&"), in Delphi mode, in objfpc mode and with
// Delphi's default switches.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::TempDir;
using test::WindowsTarget;

// The name becomes part of the GoogleTest test name, so it may hold only letters, digits and
// underscores and must differ between libraries.
struct DocumentedLibrary {
    std::string name;
    std::string dll32;
    std::string dll64;
    std::string header;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the struct's namespace; without it a failure would show raw bytes.
void PrintTo(const DocumentedLibrary& library, std::ostream* out)
{
    *out << library.name;
}

std::string WriteBothMachinesUnit(const DocumentedLibrary& library, const TempDir& dir, const std::string& form,
                                  const std::vector<std::string>& more)
{
    // The file takes the 32-bit DLL's name without its extension: a path ending in zlib1.dll gives
    // zlib1.pas in dir.
    const std::string unit = dir.File(std::filesystem::path(library.dll32).stem().string() + ".pas");
    std::vector<std::string> args = {test::CliPath(), "unit", library.dll32, "--other", library.dll64,
                                     "--header", library.header, "--doc", form, "-o", unit};
    args.insert(args.end(), more.begin(), more.end());
    const ProcessResult written = test::RunProcess(args);
    // EXPECT rather than ASSERT, as a failing ASSERT returns no value and this function must
    // return a string.
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The unit carries the comments it is tested for.
    EXPECT_NE(test::ReadFileBytes(unit).find(form == "xml" ? "/// <summary>" : "\r\n// "), std::string::npos);
    return unit;
}

class DocumentedUnit : public testing::TestWithParam<DocumentedLibrary> {};

TEST_P(DocumentedUnit, BothFormsCompileForBothMachinesInEveryMode)
{
    for (const std::string form : {"plain", "xml"}) {
        for (const bool loader : {false, true}) {
            for (const WindowsTarget target : {WindowsTarget::Win64, WindowsTarget::Win32}) {
                SCOPED_TRACE(form + (loader ? " loader " : " external ") + test::TargetName(target));
                // A fresh folder each round, so that no unit compiled for another form or target
                // is picked up.
                const TempDir dir;
                const std::vector<std::string> more =
                    loader ? std::vector<std::string>{"--loader"} : std::vector<std::string>{};
                const std::string unit = WriteBothMachinesUnit(GetParam(), dir, form, more);
                const ProcessResult delphi = test::CompileForWindows(target, unit);
                EXPECT_EQ(delphi.exitCode, 0) << delphi.out << delphi.err;
                const ProcessResult defaults = test::CompileWithDelphiDefaults(target, unit);
                EXPECT_EQ(defaults.exitCode, 0) << defaults.out << defaults.err;
                // The --fpc unit has the same file name as the one above, so it gets its own
                // folder.
                const TempDir fpcDir;
                std::vector<std::string> fpc = more;
                fpc.push_back("--fpc");
                const std::string fpcUnit = WriteBothMachinesUnit(GetParam(), fpcDir, form, fpc);
                const ProcessResult objfpc = test::CompileForWindows(target, fpcUnit, "objfpc");
                EXPECT_EQ(objfpc.exitCode, 0) << objfpc.out << objfpc.err;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, DocumentedUnit,
                         testing::Values(DocumentedLibrary{"documented", DOCUMENTED_DLL_I686, DOCUMENTED_DLL_X86_64,
                                                           std::string(WINDOWS_FIXTURES) + "/documented.h"},
                                         DocumentedLibrary{"zlib1", ZLIB_DLL_I686, ZLIB_DLL_X86_64, ZLIB_HEADER}),
                         [](const testing::TestParamInfo<DocumentedLibrary>& info) { return info.param.name; });

}  // namespace
}  // namespace vintrel
