#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"

// vintrel-cli with --other: the report on standard error, the refusals, and
// units for both machines that read back into the table they came from.

namespace vintrel {
namespace {

const std::string Pair32 = std::string(CLI_FIXTURES) + "/win32/Pair.dll";
const std::string Pair64 = std::string(CLI_FIXTURES) + "/win64/Pair.dll";

test::ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args);
}

// objdump -p of the fixture pair: three stdcall or fastcall names decorated on
// win32, PairAdd and PairFast at swapped entries, PairWide on win64 only.
TEST(CliBothMachines, ReportsWhatDiffersOnStandardError)
{
    const test::ProcessResult table = Cli({"table", Pair32, "--other", Pair64});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.err,
              "vintrel-cli: 5 routines in Pair.dll (Win32) and Pair.dll (Win64): 3 exported under different names, "
              "2 at different ordinals\nvintrel-cli: Only the Win64 DLL exports PairWide\n");
    // Ordinals are the entries plus the base 1 mingw-w64 gives both DLLs.
    EXPECT_EQ(table.out,
              "\tPairFast\t0\t\t@PairFast@4\t1\tPairFast\t2\n"
              "\tPairAdd\t1\t\tPairAdd@8\t2\tPairAdd\t1\n"
              "\tPairNeg\t2\t\tPairNeg\t3\tPairNeg\t3\n"
              "\tPairVoid\t3\t\tPairVoid@0\t4\tPairVoid\t4\n"
              "\tPairWide\t4\t\t\t\tPairWide\t5\n");
}

TEST(CliBothMachines, JsonRowsCarryEachMachinesExport)
{
    const test::ProcessResult table = Cli({"table", Pair32, "--other", Pair64, "--json"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const nlohmann::json rows = nlohmann::json::parse(table.out).at("rows");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].at("win32"), nlohmann::json({{"name", "PairAdd@8"}, {"ordinal", 2}}));
    EXPECT_EQ(rows[1].at("win64"), nlohmann::json({{"name", "PairAdd"}, {"ordinal", 1}}));
    EXPECT_TRUE(rows[4].at("win32").is_null());
}

// Each machine's own header and folder: without --header the machines'
// headers are read where the first stands, each by its own machine's parse
// (neg_t is int in win32's folder, long long in win64's), and the report
// names the first DLL's machine's header. Several --header with them are
// refused, for which of them they would replace is not said.
TEST(CliBothMachines, EachMachinesHeaderAndFoldersServeItsParse)
{
    test::TempDir dir;
    for (const auto& [machine, type] : {std::pair{"win32", "int"}, {"win64", "long long"}}) {
        std::filesystem::create_directories(dir.File(machine));
        test::WriteFileBytes(dir.File(std::string(machine) + "/neg_config.h"),
                             std::string("typedef ") + type + " neg_t;\n");
        test::WriteFileBytes(dir.File(std::string(machine) + "/neg.h"),
                             "#include <neg_config.h>\nneg_t PairNeg(neg_t value);\n");
    }
    const test::ProcessResult table =
        Cli({"table", Pair32, "--other", Pair64, "--win32-header", dir.File("win32/neg.h"), "--win64-header",
             dir.File("win64/neg.h"), "--win32-I", dir.File("win32"), "--win64-I", dir.File("win64")});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("Function\tPairNeg\t2\t(value: neg_t):neg_t; cdecl;\t"), std::string::npos) << table.out;
    EXPECT_NE(table.err.find("vintrel-cli: " + dir.File("win32/neg.h") + ": 1 of 1 declared exports filled\n"),
              std::string::npos)
        << table.err;
    EXPECT_NE(table.err.find("Differ between Win32 and Win64: 0 routines, 0 records, 1 type"), std::string::npos)
        << table.err;

    const test::ProcessResult several = Cli({"table", Pair32, "--header", dir.File("win32/neg.h"), "--header",
                                             dir.File("win64/neg.h"), "--win64-header", dir.File("win64/neg.h")});
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_NE(several.err.find("--win32-header and --win64-header replace one --header, not several"),
              std::string::npos)
        << several.err;
}

TEST(CliBothMachines, RefusesTwoDLLsOfOneMachineNamingTheFile)
{
    const test::ProcessResult unit = Cli({"unit", Pair64, "--other", Pair64});
    EXPECT_EQ(unit.exitCode, 1);
    EXPECT_EQ(unit.out, "");
    EXPECT_EQ(unit.err,
              "vintrel-cli: Pair.dll is a DLL for Win64 like Pair.dll; the other machine's DLL is one for Win32.\n");
}

// A unit read back gives the rows it was built from, so building again gives
// its bytes, in each form and with the routine only one machine has.
TEST(CliBothMachines, UnitReadBackBuildsTheSameBytes)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("pair.decls"),
                         "Function\tPairAdd\t(A, B: Integer):Integer; stdcall;\n"
                         "Function\tPairNeg\t(A: Integer):Integer; cdecl;\n"
                         "Procedure\tPairFast\t(A: Integer); register;\n"
                         "Function\tPairWide\t:Int64; cdecl;\n");
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--loader"}, {"--index"}}) {
        std::vector<std::string> first = {"unit", Pair32, "--other", Pair64, "--decls", dir.File("pair.decls")};
        first.insert(first.end(), options.begin(), options.end());
        const test::ProcessResult built = Cli(first);
        ASSERT_EQ(built.exitCode, 0) << built.err;
        test::WriteFileBytes(dir.File("pair.pas"), built.out);
        std::vector<std::string> same = {"unit", Pair32, "--other", Pair64, "--read", dir.File("pair.pas")};
        same.insert(same.end(), options.begin(), options.end());
        EXPECT_EQ(Cli(same).out, built.out) << (options.empty() ? "" : options.front());
    }
}

}  // namespace
}  // namespace vintrel
