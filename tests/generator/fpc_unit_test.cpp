#include <gtest/gtest.h>

#include <filesystem>

#include "generator/unit_generator.h"
#include "generator_fixtures.h"
#include "support/run_process.h"

// Generated units compiled by Free Pascal in Delphi mode, linked into a small
// program and run against a real shared library named FOO.DLL.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;

const std::string LibraryResults = "Alpha=40 B=alpha\nEpsilon=1002\n";

void CopyFixture(const std::string& name, const TempDir& dir)
{
    std::filesystem::copy_file(std::string(FPC_FIXTURE_DIR) + "/" + name, dir.File(name));
}

// FOO.DLL is what the programs load; libFOO.DLL.so is the name the linker
// looks for when a unit declares "external 'FOO.DLL'".
void InstallLibrary(const TempDir& dir)
{
    std::filesystem::copy_file(FOO_LIBRARY, dir.File("FOO.DLL"));
    std::filesystem::copy_file(FOO_LIBRARY, dir.File("libFOO.DLL.so"));
}

// Writes the FOO unit with `options` and the calling program into `dir`
// and builds the program; fails the test with the compiler's report.
void BuildCallFoo(const TempDir& dir, const UnitOptions& options)
{
    test::WriteFileBytes(dir.File("FOO.pas"), GenerateUnit(test::FooWorkspace(), options));
    CopyFixture("call_foo.pas", dir);
    if (!options.UseExternal)
        CopyFixture("windows.pas", dir);
    const ProcessResult build = RunProcess({FPC_PROGRAM, "-Mdelphi", "-Fl" + dir.Path(), "call_foo.pas"}, dir.Path());
    ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
}

// A bare library name is looked up along LD_LIBRARY_PATH, as Windows looks in
// the program's folder.
ProcessResult RunCallFoo(const TempDir& dir)
{
    return RunProcess({"env", "LD_LIBRARY_PATH=" + dir.Path(), dir.File("call_foo")}, dir.Path());
}

TEST(FreePascalUnit, ExternalUnitLinksAgainstTheLibraryAndCallsIt)
{
    for (const bool useIndex : {false, true}) {
        for (const bool useStdCall : {false, true}) {
            SCOPED_TRACE(std::string("index ") + (useIndex ? "on" : "off") + ", stdcall " + (useStdCall ? "on" : "off"));
            const TempDir dir;
            InstallLibrary(dir);
            BuildCallFoo(dir, {.UseExternal = true, .UseIndex = useIndex, .UseStdCall = useStdCall});
            const ProcessResult run = RunCallFoo(dir);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, LibraryResults);
        }
    }
}

TEST(FreePascalUnit, LoaderUnitLoadsTheLibraryAtTheFirstCallAndFreesItAtExit)
{
    for (const bool useStdCall : {false, true}) {
        SCOPED_TRACE(std::string("stdcall ") + (useStdCall ? "on" : "off"));
        const TempDir dir;
        InstallLibrary(dir);
        BuildCallFoo(dir, {.UseExternal = false, .UseStdCall = useStdCall});
        const ProcessResult run = RunCallFoo(dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, LibraryResults + "FreeLibrary TRUE\n");
    }
}

TEST(FreePascalUnit, LoaderUnitRaisesItsOwnExceptionWhenTheLibraryIsMissing)
{
    const TempDir dir;
    BuildCallFoo(dir, {.UseExternal = false});
    const ProcessResult run = RunCallFoo(dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "EFOO: FOO.DLL not found\n");
}

}  // namespace
}  // namespace vintrel
