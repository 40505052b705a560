#include <gtest/gtest.h>

#include "binding/name_pattern.h"

namespace vintrel {
namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

// What a user of rust-bindgen's lists or a shell expects of "gz*" and "?".
TEST(MatchesNamePattern, StarsAndQuestionMarksAsAShellHasThem)
{
    const PatternCase cases[] = {
        {"gzopen", "gz*", true},
        {"gz", "gz*", true},
        {"deflate", "gz*", false},
        {"GZopen", "gz*", false},  // export names keep their case
        {"inflateInit_", "inflate*_", true},
        {"inflateInit_x", "inflate*_", false},
        {"deflate", "*flate", true},
        {"abab", "*ab", true},  // the star must give back what it took
        {"aab", "a*a*b", true},
        {"ab", "a*a*b", false},
        {"crc32", "crc??", true},
        {"crc3", "crc??", false},
        {"_f@8", "_f@?", true},
        {"", "*", true},
        {"", "", true},
        {"x", "", false},
        {"anything", "**", true},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.matches) << c.name << " against " << c.pattern;
}

}  // namespace
}  // namespace vintrel
