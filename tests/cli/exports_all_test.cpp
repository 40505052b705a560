// exports --all: the address-table slots no name points to, and forwarders.
// The address table is read only with --all: without it, nothing changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/pe_builder.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using test::ProcessResult;

const std::string Fixtures = CLI_FIXTURES;

ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args);
}

TEST(CliExportsAll, ListsUnnamedSlotsAndForwardersOfADefBuiltDll)
{
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string forwards = Fixtures + "/FORWARDS.DLL";
    const std::string namedLines = "0\tAlpha\n3\tBeta\n4\tRelay\n";
    const std::string fooLines = "0\tAlpha\n1\tBeta\n2\tDelta\n3\tEpsilon\n4\tGamma\n";
    const Case cases[] = {
        {{"exports", forwards}, namedLines},
        // Names first, in name table order; then the NONAME slots 2 and 6;
        // the gaps 1 and 5 hold no address and give no line.
        {{"exports", forwards, "--all"}, "0\tAlpha\n3\tBeta\n4\tRelay\t-> KERNEL32.GetTickCount\n2\t\n6\t\t-> OTHER.Sleep\n"},
        {{"exports", "--all", Fixtures + "/FOO.DLL"}, fooLines},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Cli(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.expected) << testing::PrintToString(c.args);
    }
}

// A code address, a forwarded export and a gap; the names point at the first two.
test::PeImage ImageWithAddresses()
{
    test::PeExportDirectory directory{{{"Open", 1}, {"Close", 0}}, 1, 0, {{0x5000, ""}, {0, "OTHER.Open"}, {}}};
    return test::PeBuilder().AddSection(test::PeSection(0x1000, directory)).Build();
}

TEST(CliExportsAll, DamagedAddressTablesFailOnlyWithAll)
{
    struct Case {
        const char* what;
        std::function<void(test::PeImage&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {"forwarder cut off by the end of the file",
         [](test::PeImage& image) { image.bytes.resize(image.sections[0].exports->forwardersEnd - 1); },
         "export forwarder runs past the end of the file"},
        {"NumberOfFunctions larger than the file",
         [](test::PeImage& image) {
             image.Put32(image.sections[0].exports->directory + pe::kNumberOfFunctions, 0x40000000);
         },
         "export address table lies outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PeImage image = ImageWithAddresses();
        c.damage(image);
        const test::TempDir dir;
        image.WriteTo(dir.File("damaged.dll"));

        const ProcessResult all = Cli({"exports", "--all", dir.File("damaged.dll")});
        EXPECT_EQ(all.exitCode, 1);
        EXPECT_EQ(all.out, "") << "nothing is listed before the check fails";
        EXPECT_EQ(all.err, "vintrel-cli: damaged.dll: Damaged PE file: the " + c.message + ".\n");

        const ProcessResult plain = Cli({"exports", dir.File("damaged.dll")});
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out, "1\tOpen\n0\tClose\n");
    }
}

// A DLL that exports by ordinal only has no name table to list, but its
// address table and ordinal base are still read with --all.
TEST(CliExportsAll, ListsADllWithoutNames)
{
    const test::PeExportDirectory directory{{}, 100, 0, {{0x5000, ""}, {0x5010, ""}}};
    const test::TempDir dir;
    test::PeBuilder().AddSection(test::PeSection(0x1000, directory)).Build().WriteTo(dir.File("ordinals.dll"));
    EXPECT_EQ(Cli({"exports", dir.File("ordinals.dll")}).out, "");
    EXPECT_EQ(Cli({"exports", "--all", dir.File("ordinals.dll")}).out, "0\t\n1\t\n");
    const ProcessResult json = Cli({"exports", "--all", "--json", dir.File("ordinals.dll")});
    EXPECT_EQ(json.out, "{\"file\":\"ordinals.dll\",\"machine\":\"i386\",\"base\":100,\"exports\":[\n"
                        "{\"index\":0,\"ordinal\":100,\"name\":null,\"forwarder\":null},\n"
                        "{\"index\":1,\"ordinal\":101,\"name\":null,\"forwarder\":null}\n]}\n");
}

// The export data directory's size decides what is a forwarder: an RVA from
// the directory's start up to, not including, start + size.
TEST(CliExportsAll, ForwarderIsAnRvaInsideTheDirectorysRange)
{
    test::PeImage image = ImageWithAddresses();
    const test::PeExportLayout& layout = *image.sections[0].exports;
    const auto forwarderOffset = static_cast<std::uint32_t>(layout.namesEnd - layout.directory);
    const test::TempDir dir;
    struct Case {
        std::uint32_t size;
        std::string expected;
    };
    for (const Case& c : {Case{forwarderOffset, "1\tOpen\n0\tClose\n"},
                          Case{forwarderOffset + 1, "1\tOpen\t-> OTHER.Open\n0\tClose\n"}}) {
        image.Put32(image.exportDataDirectory + pe::kDataDirectorySize, c.size);
        image.WriteTo(dir.File("image.dll"));
        const ProcessResult result = Cli({"exports", "--all", dir.File("image.dll")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.expected) << "size " << c.size;
    }
}

}  // namespace
}  // namespace vintrel
