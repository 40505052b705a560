#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"

// The C header parser (libclang and LLVM, about 100 MB) is a plugin that
// vintrel-cli loads at its first header, found relative to the program's own
// file; every other command runs without it.
namespace vintrel {
namespace {

using test::ProcessResult;

const std::string FooDll = std::string(CLI_FIXTURES) + "/FOO.DLL";

class CliHeaderLoading : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        test::WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    // vintrel-cli copied to a folder of its own, as an installation would hold it.
    std::string CopyOfCli()
    {
        std::filesystem::create_directories(dir.File("bin"));
        std::filesystem::copy_file(test::CliPath(), dir.File("bin/vintrel-cli"));
        return dir.File("bin/vintrel-cli");
    }

    // The header parser's failure as vintrel-cli reports it.
    static std::string LoadFailure(const std::string& reason)
    {
        return "vintrel-cli: Cannot load the C header parser: " + reason + ".\n";
    }

    test::TempDir dir;
    const std::string header = Write("foo.h", "int Alpha(int a);\n");
};

// LD_DEBUG=files makes the dynamic loader name every library it maps.
ProcessResult RunShowingLibraries(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"env", "LD_DEBUG=files", test::CliPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProcess(argv);
}

TEST_F(CliHeaderLoading, OnlyAHeaderMapsLibclangAndLLVM)
{
    struct Case {
        std::vector<std::string> args;
        bool readsHeader;
    };
    const std::string unit = Write("foo.pas", "unit FOO;\r\ninterface\r\nFunction Alpha: Word;\r\nImplementation\r\n");
    for (const Case& c : {Case{{"--version"}, false}, Case{{"exports", FooDll, "--all"}, false},
                          Case{{"table", FooDll, "--read", unit}, false}, Case{{"unit", FooDll, "--loader"}, false},
                          Case{{"table", FooDll, "--header", header}, true}}) {
        const ProcessResult result = RunShowingLibraries(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(result.exitCode, 0);
        // The loader's lines name each library mapped: "file=libclang-14.so.13 [0];  needed by ...".
        EXPECT_EQ(result.err.find("file=libclang") != std::string::npos, c.readsHeader) << result.err;
        EXPECT_EQ(result.err.find("file=libLLVM") != std::string::npos, c.readsHeader) << result.err;
    }
}

TEST_F(CliHeaderLoading, APluginAtItsPlaceBesideTheProgramIsFound)
{
    const std::string cli = CopyOfCli();
    const std::filesystem::path plugin = dir.File("bin/" HEADER_MODULE_FROM_PROGRAM);
    std::filesystem::create_directories(plugin.parent_path());
    std::filesystem::copy_file(HEADER_MODULE, plugin);
    const ProcessResult result = test::RunProcess({cli, "table", FooDll, "--header", header});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "Function\tAlpha\t0\t(a: LongInt):LongInt; cdecl;");
}

TEST_F(CliHeaderLoading, WithoutThePluginOnlyAHeaderFailsNamingTheLibraryAndTheReason)
{
    const std::string cli = CopyOfCli();
    const ProcessResult listing = test::RunProcess({cli, "exports", FooDll});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(listing.out, "0\tAlpha\n1\tBeta\n2\tDelta\n3\tEpsilon\n4\tGamma\n");

    for (const std::string command : {"table", "unit"}) {
        const ProcessResult result = test::RunProcess({cli, command, FooDll, "--header", header});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, LoadFailure(dir.File("bin/" HEADER_MODULE_FROM_PROGRAM) +
                                          ": cannot open shared object file: No such file or directory"));
    }
}

// The plugin with the name of the libclang it needs changed in place (to
// "no-clang-..."), as if libclang were not installed.
TEST_F(CliHeaderLoading, WithoutLibclangOnlyAHeaderFailsNamingTheLibraryAndTheReason)
{
    std::string plugin = test::ReadFileBytes(HEADER_MODULE);
    const std::size_t needed = plugin.find("libclang");
    ASSERT_NE(needed, std::string::npos);
    plugin.replace(needed, 3, "no-");
    const std::string missingLibrary = plugin.c_str() + needed;
    const std::string brokenPlugin = Write("vintrel-header.so", plugin);

    const ProcessResult listing = test::RunProcess(
        {"env", "VINTREL_HEADER_MODULE=" + brokenPlugin, test::CliPath(), "exports", FooDll});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(listing.out, "0\tAlpha\n1\tBeta\n2\tDelta\n3\tEpsilon\n4\tGamma\n");
    const ProcessResult result = test::RunProcess(
        {"env", "VINTREL_HEADER_MODULE=" + brokenPlugin, test::CliPath(), "table", FooDll, "--header", header});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, LoadFailure(missingLibrary + ": cannot open shared object file: No such file or directory"));
}

// VINTREL_HEADER_MODULE names the plugin instead; a file that is no library is refused.
TEST_F(CliHeaderLoading, APluginThatIsNoLibraryFailsNamingItAndTheReason)
{
    const std::string notALibrary = Write("vintrel-header.so", std::string(4096, 'x'));
    const ProcessResult result = test::RunProcess(
        {"env", "VINTREL_HEADER_MODULE=" + notALibrary, test::CliPath(), "table", FooDll, "--header", header});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, LoadFailure(notALibrary + ": invalid ELF header"));
}

}  // namespace
}  // namespace vintrel
