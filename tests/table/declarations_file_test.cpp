/*
 * Checks ApplyDeclarations, which reads tab-separated lines of kind, name and parameter text and
 * writes them into the table rows with those names. The fixture prepares a small table, writes
 * each test's text to a temporary file and collects the warnings handed to the callback. A name
 * that fits no row, or several rows, gives a warning, while a malformed line or a missing file
 * throws an Exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"
#include "support/run_process.h"
#include "table/declarations_file.h"

namespace vintrel {
namespace {

class DeclarationsFile : public ::testing::Test {
protected:
    DeclarationsFile()
    {
        table.SetRowCount(4);
        table.SetCell(NameColumn, 1, "Alpha");
        // Rows 2 and 3 differ only in case, which lets the tests tell an exact match from a
        // case-blind one.
        table.SetCell(NameColumn, 2, "Beta");
        table.SetCell(NameColumn, 3, "beta");
        table.SetCell(ParmsColumn, 2, "old");
    }

    void Apply(const std::string& text)
    {
        test::WriteFileBytes(path, text);
        ApplyDeclarations(table, path, [this](const std::string& w) { warnings.push_back(w); });
    }

    test::TempDir dir;
    // The initializer calls dir.File, so dir has to stay declared before path.
    std::string path = dir.File("decls.txt");
    DeclarationTable table;
    std::vector<std::string> warnings;
};

TEST_F(DeclarationsFile, SetsKindAndParmsOfTheFirstRowWithTheName)
{
    Apply("# kinds for the test\r\n"
          "Function\talpha\t(A: Integer): Integer;\r\n"
          "\n"
          "Procedure\tBETA\n"
          "\tmissing\t;\n");
    EXPECT_EQ(table.Cell(KindColumn, 1), "Function");
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "(A: Integer): Integer;");
    EXPECT_EQ(table.Cell(KindColumn, 2), "Procedure");
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "") << "two fields set an empty parameter text";
    EXPECT_EQ(table.Cell(KindColumn, 3), "");
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            path + ":4: BETA matches exports that differ only in case; applied to Beta",
                            path + ":5: no export named missing",
                        }));
}

TEST_F(DeclarationsFile, ExactNameWinsOverAnEarlierRowThatDiffersInCase)
{
    Apply("Function\tbeta\t:Integer;\n");
    EXPECT_EQ(table.Cell(KindColumn, 2), "");
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "old");
    EXPECT_EQ(table.Cell(KindColumn, 3), "Function");
    EXPECT_EQ(table.Cell(ParmsColumn, 3), ":Integer;");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DeclarationsFile, MalformedLineFailsWithItsNumberAndChangesNothing)
{
    struct Case {
        std::string badLine;
        std::string reason;
    };
    // Kinds are matched with their case, so "function" is unknown.
    const std::vector<Case> cases = {
        {"function\tAlpha\t;", "unknown kind \"function\""},
        {"Function\t\t;", "the name is empty"},
        {"Function", "expected KIND, NAME and PARMS separated by tabs, found 1 field"},
        {"Function\tAlpha\t;\textra", "expected KIND, NAME and PARMS separated by tabs, found 4 fields"},
    };
    for (const Case& c : cases) {
        try {
            Apply("Comment\tBeta\tnew\n" + c.badLine + "\n");
            ADD_FAILURE() << "no failure for " << c.badLine;
        } catch (const Exception& error) {
            EXPECT_EQ(error.what(), path + ":2: " + c.reason);
        }
        EXPECT_EQ(table.Cell(ParmsColumn, 2), "old") << "an earlier good line was applied";
    }
}

TEST_F(DeclarationsFile, MissingFileNamesTheFile)
{
    try {
        ApplyDeclarations(table, dir.File("absent.txt"), [](const std::string&) {});
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Couldn't open file " + dir.File("absent.txt") + ": No such file or directory");
    }
}

}  // namespace
}  // namespace vintrel
