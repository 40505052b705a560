#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"
#include "header/header_parser.h"
#include "support/run_process.h"

// The macros' values are evaluated in the header's own parse, by a snippet
// appended to its text for the macros its files' text shows; a macro that
// text does not show is evaluated in a second parse. Either way the values
// are the compiler's after the whole header.

namespace vintrel {
namespace {

constexpr std::uint16_t MachineAmd64 = 0x8664;

std::string ConstantsText(const ParsedHeader& parsed)
{
    std::string text;
    for (const PascalDeclaration& constant : parsed.constants)
        text += constant.lines.front() + "\n";
    return text;
}

// The include's name is itself a macro: no reading of the text finds the
// file, so its macro comes from the second parse.
TEST(MacroValues, AMacroInAFileOnlyTheCompilerFindsStillGetsItsValue)
{
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("inner.h"), "#define INNER_VALUE (6 * 7)\n");
    test::WriteFileBytes(dir.File("lib.h"), "#define INNER_HEADER \"inner.h\"\n#include INNER_HEADER\n#define OUTER 1\n");
    const ParsedHeader parsed = ParseHeader(dir.File("lib.h"), MachineAmd64, {});
    EXPECT_EQ(ConstantsText(parsed), " INNER_HEADER = 'inner.h';\n INNER_VALUE = 42;\n OUTER = 1;\n");
    EXPECT_TRUE(parsed.errors.empty());
}

// A header that includes itself again past its guard: the values are those
// at the end of the outer header, where LATE is known, not where the inner
// inclusion ends.
TEST(MacroValues, AHeaderIncludingItselfGivesTheValuesAtItsEnd)
{
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("lib.h"), "#ifndef LIB_H\n#define LIB_H 1\n#define EARLY (LATE + 1)\n"
                                            "#include \"lib.h\"\n#define LATE 1\n#endif\n");
    const ParsedHeader parsed = ParseHeader(dir.File("lib.h"), MachineAmd64, {});
    EXPECT_EQ(ConstantsText(parsed), " LIB_H = 1;\n EARLY = 2;\n LATE = 1;\n");
    EXPECT_TRUE(parsed.errors.empty());
}

// Many macros that are no expression (attributes, storage classes) fail in
// the snippet: those failures are neither the header's errors nor a reason
// to stop the parse, and the macros are listed without a value.
TEST(MacroValues, MacrosThatAreNoExpressionsAreListedWithoutValueNotAsErrors)
{
    const test::TempDir dir;
    std::string header;
    std::vector<std::string> attributes;
    for (int i = 0; i < 40; ++i) {
        attributes.push_back("ATTR" + std::to_string(i));
        header += "#define " + attributes.back() + " __attribute__((unused)) static\n";
    }
    header += "#define VALUE 5\n";
    test::WriteFileBytes(dir.File("lib.h"), header);
    const ParsedHeader parsed = ParseHeader(dir.File("lib.h"), MachineAmd64, {});
    EXPECT_EQ(ConstantsText(parsed), " VALUE = 5;\n");
    EXPECT_EQ(parsed.macrosWithoutValue, attributes);
    EXPECT_TRUE(parsed.errors.empty());
}

// The header's own errors keep the compiler's limit: 19 are reported, the
// 20th makes the header one that cannot be parsed, naming the first error.
TEST(MacroValues, TheHeadersErrorsKeepTheCompilersLimit)
{
    const test::TempDir dir;
    const auto header = [](int errors) {
        std::string text = "#define VALUE 5\n";
        for (int i = 0; i < errors; ++i)
            text += "int f" + std::to_string(i) + "(undefined_t" + std::to_string(i) + " x);\n";
        return text;
    };
    test::WriteFileBytes(dir.File("lib.h"), header(19));
    EXPECT_EQ(ParseHeader(dir.File("lib.h"), MachineAmd64, {}).errors.size(), 19u);
    test::WriteFileBytes(dir.File("lib.h"), header(20));
    try {
        ParseHeader(dir.File("lib.h"), MachineAmd64, {});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("lib.h:2:8: error: unknown type name 'undefined_t0'"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace vintrel
