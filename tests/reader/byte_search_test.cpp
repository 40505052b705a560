#include "reader/byte_search.h"

#include <string>

#include <gtest/gtest.h>

namespace vintrel {
namespace {

struct SearchCase {
    const char* name;
    std::string text;
    std::size_t from;
    std::size_t expected;  // the text's size when no stop is there
};

// Stops before, on and after the edges of a sixteen-byte chunk, and in the
// bytes left over after the last whole chunk, which are looked at again as
// the text's last sixteen (one by one in a shorter text).
const SearchCase SearchCases[] = {
    {"empty text", "", 0, 0},
    {"no stop", std::string(40, 'x'), 0, 40},
    {"stop first", "(" + std::string(40, 'x'), 0, 0},
    {"stop last of the first half", std::string(7, 'x') + "'" + std::string(40, 'x'), 0, 7},
    {"stop first of the second half", std::string(8, 'x') + "{" + std::string(40, 'x'), 0, 8},
    {"stop last of a chunk", std::string(15, 'x') + "/" + std::string(40, 'x'), 0, 15},
    {"stop first of the next chunk", std::string(16, 'x') + ")", 0, 16},
    {"stop in the bytes after the last chunk", std::string(35, 'x') + "(x", 0, 35},
    {"the first of several stops", std::string(20, 'x') + "/{(", 0, 20},
    {"a stop before the start is passed over", "(" + std::string(20, 'x') + ")" + std::string(20, 'x'), 1, 21},
    {"a stop before the start among the last sixteen bytes is passed over",
     std::string(10, 'x') + "(" + std::string(9, 'x'), 18, 20},
    {"start on a stop", std::string(20, 'x') + ")", 20, 20},
    {"start at the end", std::string(20, 'x'), 20, 20},
    {"bytes above 127 are no stops", std::string(40, '\xa9'), 0, 40},
};

TEST(ByteSearchTest, FindsTheFirstStopAtOrAfterTheStart)
{
    for (const SearchCase& c : SearchCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((FirstOf<'\'', '{', '(', '/', ')'>(c.text, c.from)), c.expected);
    }
}

TEST(ByteSearchTest, FindsAHighByteAsAStop)
{
    const std::string text = std::string(27, 'x') + "\xa9";
    EXPECT_EQ(FirstOf<'\xa9'>(text, 0), 27u);
}

}  // namespace
}  // namespace vintrel
