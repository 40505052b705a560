/*
 * Compares ExportedNameIn with the expected name, or nullopt, for the comment text above a
 * heading.
 */
#include "reader/exported_name.h"

#include <gtest/gtest.h>

namespace vintrel {
namespace {

struct ExportedNameCase {
    const char* comments;
    std::optional<std::string> name;
};

// A "}" in a name would end the comment, so it stands as "}(*}*){": "a}(*}*){b}(*}*){ }" reads
// back as "a}b}". The blank before the closing brace is required: "{ Exported as x}" gives
// nullopt.
const ExportedNameCase Cases[] = {
    {"{ Exported as FOO }", "FOO"},
    {"{ Exported as FOO }\r\n", "FOO"},
    {"{Gamma obsolete}\r\n{ Exported as x@8 }\r\n", "x@8"},
    {"{ Exported as a}(*}*){b}(*}*){ }", "a}b}"},
    {"{ Exported as it's;#1 }", "it's;#1"},
    // The unit writer's line break after a "," or ";" and its blank.
    {"{ Exported as a,\r\n  b;\r\n c }", "a, b;c"},
    {"{ Exported as x }\r\n{Gamma}", std::nullopt},
    {"{ Exported as a } { b }", std::nullopt},
    {"{ Exported as  }", std::nullopt},
    {"{ Exported as x}", std::nullopt},
    {"(* Exported as x *)", std::nullopt},
    {"", std::nullopt},
};

TEST(ExportedNameTest, TakesTheNameOfTheLastCommentLine)
{
    for (const ExportedNameCase& c : Cases) {
        SCOPED_TRACE(c.comments);
        EXPECT_EQ(ExportedNameIn(c.comments), c.name);
    }
}

}  // namespace
}  // namespace vintrel
