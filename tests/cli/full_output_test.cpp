// Every byte a command writes is checked: on a full device each command says
// so and exits with 1 instead of ending as if all went well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/pe_builder.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

const std::string FooDll = std::string(CLI_FIXTURES) + "/FOO.DLL";
const std::string FullDevice = "/dev/full";

test::ProcessResult CliIntoFullDevice(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args, {}, FullDevice);
}

const std::string StdoutFull =
    std::string("vintrel-cli: Couldn't write to standard output: ") + std::strerror(ENOSPC) + ".\n";

TEST(CliFullOutput, EveryCommandReportsIt)
{
    const std::string decls = std::string(CLI_SOURCE_FIXTURES) + "/foo.decls";
    const std::vector<std::vector<std::string>> calls = {
        {"--help"}, {"--version"}, {"exports", FooDll}, {"table", FooDll, "--decls", decls},
        {"unit", FooDll}, {"unit", FooDll, "--loader", "--stdcall"},
    };
    for (const std::vector<std::string>& call : calls) {
        const test::ProcessResult result = CliIntoFullDevice(call);
        EXPECT_EQ(result.exitCode, 1) << testing::PrintToString(call);
        EXPECT_EQ(result.err, StdoutFull) << testing::PrintToString(call);
    }
}

// Far more than the output buffer: the failure shows at a write, not only at
// the final flush, and is reported once.
TEST(CliFullOutput, ALongListingStopsAtTheFirstFailedWrite)
{
    test::PeExportDirectory directory;
    for (int i = 0; i < 20000; ++i)
        directory.names.push_back({"Routine" + std::to_string(i), static_cast<std::uint16_t>(i)});
    const test::TempDir dir;
    test::PeBuilder().AddSection(test::PeSection(0x1000, directory)).Build().WriteTo(dir.File("long.dll"));

    const test::ProcessResult result = CliIntoFullDevice({"exports", dir.File("long.dll")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, StdoutFull);
}

// A device as OUT is written directly: it has no old content to keep, and
// replacing it with a file would be wrong. The superuser could replace the
// system's own /dev/full, so it gets a node of its own in the test's folder.
TEST(CliFullOutput, AFullDeviceAsOutIsReported)
{
    const test::TempDir dir;
    std::string device = dir.File("full");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "cannot make a device node to stand for /dev/full: " << std::strerror(errno);
        device = FullDevice;
    }
    const test::ProcessResult result = test::RunProcess({test::CliPath(), "unit", FooDll, "-o", device});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vintrel-cli: Couldn't write file " + device + ": " + std::strerror(ENOSPC) + ".\n");
    struct stat info {};
    EXPECT_TRUE(::stat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) << "the device stays a device";
}

}  // namespace
}  // namespace vintrel
