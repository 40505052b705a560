#include <gtest/gtest.h>

#include "binding/unit_difference.h"

namespace vintrel {
namespace {

using Lines = std::vector<std::string>;

TEST(UnitDifferenceLines, NothingForTheSameBytes)
{
    EXPECT_EQ(UnitDifferenceLines("Unit a;\r\nEnd.\r\n", "Unit a;\r\nEnd.\r\n"), Lines());
}

// A heading changed in place and a routine added: one line each way and one
// more, the first difference at the changed heading.
TEST(UnitDifferenceLines, CountsTheLinesEachLacksAndQuotesTheFirstDifference)
{
    const std::string onDisk = "Unit z;\r\nFunction a: Integer;\r\nEnd.\r\n";
    const std::string madeNow = "Unit z;\r\nFunction a(x: Integer): Integer;\r\nProcedure b;\r\nEnd.\r\n";
    EXPECT_EQ(UnitDifferenceLines(onDisk, madeNow),
              Lines({"1 lines of the unit on disk are not in the unit made now, 2 lines of the unit made now are not "
                     "on disk",
                     "first difference at line 2: on disk \"Function a: Integer;\", made now \"Function a(x: "
                     "Integer): Integer;\""}));
}

TEST(UnitDifferenceLines, AShorterUnitDiffersAtItsEnd)
{
    EXPECT_EQ(UnitDifferenceLines("Unit z;\r\n", "Unit z;\r\nEnd.\r\n").back(),
              "first difference at line 2: on disk its end, made now \"End.\"");
}

// A unit saved by an editor with LF alone is still a different file.
TEST(UnitDifferenceLines, SaysWhenOnlyTheLineEndsDiffer)
{
    EXPECT_EQ(UnitDifferenceLines("Unit z;\nEnd.\n", "Unit z;\r\nEnd.\r\n"),
              Lines({"the lines are the same, their line ends differ"}));
}

}  // namespace
}  // namespace vintrel
