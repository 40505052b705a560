/*
 * Generates import units from small in-memory workspaces and checks them in two ways: chosen lines
 * must appear in the text, and Free Pascal must accept the whole unit. Expected lines are compared
 * first, then ExpectUnitCompiles writes the unit to a temporary directory and runs the compiler on
 * it. The units are only compiled, never run, so the DLLs they name need not exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/unit_generator.h"
#include "generator_fixtures.h"
#include "naming/identifier_plan.h"
#include "support/run_process.h"

// Units of DLLs whose file names are no Pascal identifier, each saved under
// the name it declares and compiled by Free Pascal in Delphi mode.

namespace vintrel {
namespace {

using test::MakeWorkspace;
using test::ProcessResult;
using test::RunProcess;
using test::SplitUnitLines;
using test::TempDir;
using ::testing::Contains;

// Compiles the unit alone, as the file Save proposes for it.
void ExpectUnitCompiles(const Workspace& workspace, const UnitOptions& options)
{
    const TempDir dir;
    const std::string file = UnitIdentifier(workspace) + ".pas";
    test::WriteFileBytes(dir.File(file), GenerateUnit(workspace, options));
    // Only the loader form gets a windows.pas, placed beside the unit because the compiler runs in
    // that directory.
    if (!options.UseExternal)
        std::filesystem::copy_file(std::string(FPC_FIXTURE_DIR) + "/windows.pas", dir.File("windows.pas"));
    const ProcessResult build = RunProcess({FPC_PROGRAM, "-Mdelphi", file}, dir.Path());
    EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
}

struct FileNameCase {
    const char* fileName;
    // Contains compares whole lines, so indentation, semicolon and doubled quotes must match
    // exactly.
    const char* unitLine;
    const char* libraryLine;  // external form
    const char* loadLine;     // loader form
};

TEST(UnitNames, FileNameThatIsNoIdentifierGivesAUnitThatCompiles)
{
    // The library name is the file name less its last four characters, whatever they are, plus
    // .DLL: my.library gives my.lib.DLL, and ab.d leaves just .DLL though its unit is ab. In
    // identifiers each unfit character becomes one underscore, so ++- gives three.
    const FileNameCase cases[] = {
        {"libstdc++-6.dll", "Unit libstdc___6;", " LIBSTDC___6DLL='libstdc++-6.DLL';",
         "  libstdc___6Handle:=LoadLibrary('libstdc++-6.DLL');"},
        {"windows.media.dll", "Unit windows_media;", " WINDOWS_MEDIADLL='windows.media.DLL';",
         "  windows_mediaHandle:=LoadLibrary('windows.media.DLL');"},
        {"vulkan-1.dll", "Unit vulkan_1;", " VULKAN_1DLL='vulkan-1.DLL';",
         "  vulkan_1Handle:=LoadLibrary('vulkan-1.DLL');"},
        {"ab.d", "Unit ab;", " ABDLL='.DLL';", "  abHandle:=LoadLibrary('.DLL');"},
        {"my.library", "Unit my_lib;", " MY_LIBDLL='my.lib.DLL';", "  my_libHandle:=LoadLibrary('my.lib.DLL');"},
        {"it's.dll", "Unit it_s;", " IT_SDLL='it''s.DLL';", "  it_sHandle:=LoadLibrary('it''s.DLL');"},
    };
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        const Workspace workspace = MakeWorkspace(c.fileName, {{"Procedure", "Alpha", "0", ""}});
        const UnitOptions external = {.UseExternal = true};
        const UnitOptions loader = {.UseExternal = false};
        EXPECT_THAT(SplitUnitLines(GenerateUnit(workspace, external)), Contains(c.unitLine));
        EXPECT_THAT(SplitUnitLines(GenerateUnit(workspace, external)), Contains(c.libraryLine));
        EXPECT_THAT(SplitUnitLines(GenerateUnit(workspace, loader)), Contains(c.loadLine));
        ExpectUnitCompiles(workspace, external);
        ExpectUnitCompiles(workspace, loader);
    }
}

TEST(UnitNames, LoaderUnitWithoutRoutinesCompiles)
{
    // The only row is a comment, so the loader has no address to fetch and must still be valid
    // Pascal.
    ExpectUnitCompiles(MakeWorkspace("FOO.DLL", {{"Comment", "Gamma", "4", "obsolete"}}), {.UseExternal = false});
}

// One procedure fetching every address would need more registers than Free
// Pascal gives a procedure.
TEST(UnitNames, LoaderUnitOfFourteenThousandRoutinesCompiles)
{
    std::vector<test::TableRow> rows;
    // The index keeps the names distinct, Routine0 to Routine13999, so no declarations clash.
    for (int i = 0; i < 14000; ++i)
        rows.push_back({"Procedure", "Routine" + std::to_string(i), std::to_string(i), ""});
    ExpectUnitCompiles(MakeWorkspace("BIG.DLL", rows), {.UseExternal = false});
}

}  // namespace
}  // namespace vintrel
