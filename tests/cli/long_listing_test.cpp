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

}  // namespace
}  // namespace vintrel
