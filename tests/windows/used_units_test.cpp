#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_program.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"

// A unit that uses a unit (vintrel-cli unit --uses): derived_lib.h includes
// base_lib.h, as gcrypt.h includes gpg-error.h. base_lib's unit is made
// first; derived_lib's, made with --uses base_lib.pas, must declare none of
// base_lib's types and constants again but use base_lib's. Both units are for
// both machines, compiled for each and run under each Wine.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

const std::string Fixtures = WINDOWS_FIXTURES;

struct UsesCase {
    const char* name;
    std::vector<std::string> options;  // vintrel-cli unit's, for both units
};

void PrintTo(const UsesCase& c, std::ostream* out)
{
    *out << c.name;
}

const UsesCase UsesCases[] = {
    {"External", {}},
    {"Loader", {"--loader"}},
};

// The two units in `folder`, each made from both machines' DLLs; the
// derived one with `uses` as its --uses options.
ProcessResult MakeUnits(const std::string& folder, const std::vector<std::string>& options,
                        const std::vector<std::string>& uses)
{
    std::vector<std::string> base = {test::CliPath(), "unit", BASE_LIB_DLL_I686, "--other", BASE_LIB_DLL_X86_64,
                                     "--header", Fixtures + "/base_lib.h", "-o", folder + "/base_lib.pas"};
    base.insert(base.end(), options.begin(), options.end());
    const ProcessResult baseUnit = RunProcess(base);
    EXPECT_EQ(baseUnit.exitCode, 0) << baseUnit.err;
    std::vector<std::string> derived = {test::CliPath(), "unit", DERIVED_LIB_DLL_I686, "--other",
                                        DERIVED_LIB_DLL_X86_64, "--header", Fixtures + "/derived_lib.h",
                                        "-o", folder + "/derived_lib.pas"};
    derived.insert(derived.end(), options.begin(), options.end());
    derived.insert(derived.end(), uses.begin(), uses.end());
    return RunProcess(derived);
}

class UsedUnitRun : public testing::TestWithParam<UsesCase> {
protected:
    void ExpectRightAnswers(WindowsTarget target, const std::string& printed)
    {
        TempDir dir;
        const std::string folder = dir.File(test::TargetName(target));
        std::filesystem::create_directories(folder);
        const ProcessResult derived =
            MakeUnits(folder, GetParam().options, {"--uses", folder + "/base_lib.pas"});
        ASSERT_EQ(derived.exitCode, 0) << derived.err;
        // base_lib.h's three types, the pointer to its record and its four constants are base_lib's.
        EXPECT_NE(derived.err.find("Types of the used units, not declared again: 4: "), std::string::npos)
            << derived.err;
        EXPECT_NE(derived.err.find("Constants of the used units, not declared again: 4: "), std::string::npos)
            << derived.err;
        const bool win64 = target == WindowsTarget::Win64;
        const ProcessResult run = test::RunFixtureProgram(target, folder, "use_derived.pas",
                                                          {win64 ? DERIVED_LIB_DLL_X86_64 : DERIVED_LIB_DLL_I686});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.out, printed);
    }
};

// What derived_lib.c computes: Visit gives code + 40, as C checks; 5000000000
// * 2 + 2; derived_fill's code + 1, the code, 2^40, the owner and BASE_BUSY.
const std::string Printed = "visit=TRUE\r\nweight=10000000002\r\nfill=8 7 1099511627776 TRUE TRUE\r\n"
                            "size=TRUE\r\nlimit=40 version=3\r\n";

TEST_P(UsedUnitRun, Win64ProgramTakesBaseTypesFromTheUsedUnit)
{
    ExpectRightAnswers(WindowsTarget::Win64, Printed);
}

TEST_P(UsedUnitRun, Win32WineProgramTakesBaseTypesFromTheUsedUnit)
{
    ExpectRightAnswers(WindowsTarget::Win32, Printed);
}

INSTANTIATE_TEST_SUITE_P(BaseAndDerived, UsedUnitRun, testing::ValuesIn(UsesCases),
                         [](const testing::TestParamInfo<UsesCase>& info) { return std::string(info.param.name); });

// Without --uses the derived unit declares base_lib's types again, and the
// program, which passes base_lib's record and takes base_lib's enumeration,
// does not compile: the run above shows the used unit, not a lucky match.
TEST(UsedUnitRun, WithoutUsesTheProgramDoesNotCompile)
{
    TempDir dir;
    const ProcessResult derived = MakeUnits(dir.Path(), {}, {});
    ASSERT_EQ(derived.exitCode, 0) << derived.err;
    std::filesystem::copy_file(Fixtures + "/use_derived.pas", dir.File("use_derived.pas"));
    const ProcessResult build = test::CompileForWindows(WindowsTarget::Win64, dir.File("use_derived.pas"));
    EXPECT_NE(build.exitCode, 0) << build.out;
    EXPECT_NE(build.out.find("Incompatible type"), std::string::npos) << build.out << build.err;
}

}  // namespace
}  // namespace vintrel
