// The exports listing goes out in chunks; one that spans many of them must
// still hold every line whole and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pe_builder.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

TEST(CliExports, ListingLongerThanOneOutputChunkKeepsEveryLine)
{
    constexpr int Count = 20000;  // about 500 KB of listing
    test::PeExportDirectory directory;
    std::string expected;
    for (int i = 0; i < Count; ++i) {
        const std::string name = "Routine" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 17), 'x');
        const auto index = static_cast<std::uint16_t>(i * 7 % 65536);
        directory.names.push_back({name, index});
        expected += std::to_string(index) + "\t" + name + "\n";
    }
    const test::TempDir dir;
    test::PeBuilder().AddSection(test::PeSection(0x1000, directory)).Build().WriteTo(dir.File("long.dll"));

    const test::ProcessResult result = test::RunProcess({test::CliPath(), "exports", dir.File("long.dll")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
}

// A name longer than the whole output buffer goes out in pieces, whole.
TEST(CliExports, NameLongerThanTheOutputBufferStaysWhole)
{
    const std::string longName = std::string(100000, 'L') + "end";
    const test::TempDir dir;
    test::PeBuilder()
        .AddSection(test::PeSection(0x1000, test::PeExportDirectory{{{"A", 0}, {longName, 1}, {"B", 2}}}))
        .Build()
        .WriteTo(dir.File("long.dll"));

    const test::ProcessResult plain = test::RunProcess({test::CliPath(), "exports", dir.File("long.dll")});
    EXPECT_EQ(plain.out, "0\tA\n1\t" + longName + "\n2\tB\n");
    const test::ProcessResult json = test::RunProcess({test::CliPath(), "exports", "--json", dir.File("long.dll")});
    EXPECT_NE(json.out.find("{\"index\":1,\"ordinal\":2,\"name\":\"" + longName + "\"},\n"), std::string::npos);
}

}  // namespace
}  // namespace vintrel
