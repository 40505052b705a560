#include "reader/read_unit.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using namespace std::string_literals;
using test::TempDir;
using test::WriteFileBytes;

const std::string Header = "Proc/Func|Name|Index|Parms";
// Rows 1 and 3 differ only in case; row 2 has a kind and text of its own.
const std::vector<std::string> InitialRows = {"|Foo|0|old", "Comment|Bar|1|keep", "|FOO|2|other"};

// Lines joined with CR LF, each line ended.
std::string UnitText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> WithHeader(const std::vector<std::string>& dataRows)
{
    std::vector<std::string> rows{Header};
    rows.insert(rows.end(), dataRows.begin(), dataRows.end());
    return rows;
}

// The table of InitialRows and a unit file to read into it.
class Reading {
public:
    Reading()
    {
        table.FormCreate();
        table.SetRowCount(static_cast<int>(InitialRows.size()) + 1);
        for (std::size_t i = 0; i < InitialRows.size(); ++i)
            SetRow(static_cast<int>(i) + 1, InitialRows[i]);
    }

    // Reads the bytes as a unit file; gives the failure message, or the empty
    // text when ReadUnit returned normally.
    std::string Read(const std::string& bytes)
    {
        WriteFileBytes(path, bytes);
        return ReadPath(path);
    }

    std::string ReadPath(const std::string& unitPath)
    {
        try {
            ReadUnit(table, unitPath, [this](const std::string& notice) {
                notices.push_back(notice);
                if (whileNoticeShown)
                    whileNoticeShown();
            });
        } catch (const Exception& e) {
            return e.what();
        }
        return {};
    }

    // Every shown row as "kind|name|index|parms", the header first.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            rows.push_back(table.Cell(KindColumn, row) + "|" + table.Cell(NameColumn, row) + "|" +
                           table.Cell(IndexColumn, row) + "|" + table.Cell(ParmsColumn, row));
        }
        return rows;
    }

    TempDir dir;
    std::string path = dir.File("unit.pas");
    DeclarationTable table;
    std::vector<std::string> notices;
    std::function<void()> whileNoticeShown;

private:
    void SetRow(int row, const std::string& cells)
    {
        const std::size_t kindEnd = cells.find('|');
        const std::size_t nameEnd = cells.find('|', kindEnd + 1);
        const std::size_t indexEnd = cells.find('|', nameEnd + 1);
        table.SetCell(KindColumn, row, cells.substr(0, kindEnd));
        table.SetCell(NameColumn, row, cells.substr(kindEnd + 1, nameEnd - kindEnd - 1));
        table.SetCell(IndexColumn, row, cells.substr(nameEnd + 1, indexEnd - nameEnd - 1));
        table.SetCell(ParmsColumn, row, cells.substr(indexEnd + 1));
    }
};

struct HeadingCase {
    std::vector<std::string> heading;
    std::string kind;
    std::string parms;
};

const HeadingCase HeadingCases[] = {
    {{"Procedure Foo;"}, "Procedure", ";"},
    {{"Function Foo: Integer;"}, "Function", ":Integer;"},
    {{"Procedure Foo(A: Integer; var B: PChar);"}, "Procedure", "(A: Integer; var B: PChar);"},
    {{"Function Foo(A, B: Integer): LongInt; stdcall;"}, "Function", "(A, B: Integer):LongInt;"},
    {{"Function Foo(A: Integer;", "  B: PChar): Integer;"}, "Function", "(A: Integer;  B: PChar):Integer;"},
    {{"Procedure Foo; stdcall;"}, "Procedure", ";"},
    // Across lines: each line's trailing blanks and blank lines drop out,
    // leading blanks and tabs stay.
    {{"Function Foo(   ", "  A: Integer;   ", "    ", "", " B: PChar\t)  : Integer;"}, "Function",
     "(  A: Integer; B: PChar\t):Integer;"},
    {{"Procedure Foo(", ")", ";"}, "Procedure", "();"},
};

TEST(ReadUnitTest, HeadingsGiveKindAndParameterText)
{
    Reading reading;
    for (const HeadingCase& c : HeadingCases) {
        SCOPED_TRACE(c.heading.front());
        std::vector<std::string> lines{"unit Sample;", "interface"};
        lines.insert(lines.end(), c.heading.begin(), c.heading.end());
        lines.push_back("Implementation");
        EXPECT_EQ(reading.Read(UnitText(lines)), "");
        EXPECT_EQ(reading.Rows(), WithHeader({c.kind + "|Foo|0|" + c.parms, InitialRows[1], InitialRows[2]}));
    }
    EXPECT_TRUE(reading.notices.empty());
}

struct UnitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> notices;
    std::string failure;
    std::vector<std::string> dataRows;
};

const UnitCase UnitCases[] = {
    {"empty file", "", {"UNIT not found"}, "", InitialRows},
    {"only blanks and empty lines", "  \r\n\r\n", {"UNIT not found"}, "", InitialRows},
    {"no unit", UnitText({"interface", "Procedure Foo;", "end."}), {"UNIT not found"}, "", InitialRows},
    {"no interface", UnitText({"unit Sample;", "Procedure Foo;", "end."}), {"INTERFACE not found"}, "",
     InitialRows},
    {"keywords unit and interface in any case", UnitText({"UNIT Sample;", "InterFace", "Procedure Foo;", "end."}),
     {}, "", {"Procedure|Foo|0|;", InitialRows[1], InitialRows[2]}},
    {"file ends inside a heading",
     UnitText({"unit Sample;", "interface", "Procedure Bar(X: Byte);", "Function Foo(A: Integer;"}), {},
     "Invalid source file", {"Function|Foo|0|old", "Procedure|Bar|1|(X: Byte);", InitialRows[2]}},
    {"26 in the middle of a heading",
     UnitText({"unit Sample;", "interface", "Function Foo(A: Integer;\x1a B: Byte);", "Procedure Bar;"}), {},
     "Invalid source file", {"Function|Foo|0|old", InitialRows[1], InitialRows[2]}},
    {"NUL and bytes above 127 are characters like others",
     UnitText({"unit Sample;", "interface", "Procedure Foo(A: \xE9t\xE9\0; B: \xFF);"s, "\0\x80 Procedure Bar;"s,
               "end."}),
     {}, "", {"Procedure|Foo|0|(A: \xE9t\xE9\0; B: \xFF);"s, "Procedure|Bar|1|;", InitialRows[2]}},
    {"lower-case unit followed by blanks",
     UnitText({"unit sample;", "interface", "procedure foo;", "implementation", "end.", "  "}), {},
     "Invalid source file", InitialRows},
    {"lower-case unit ending in a line end",
     UnitText({"unit sample;", "interface", "procedure foo;", "implementation", "end."}), {}, "", InitialRows},
    {"unit on one line", "unit Sample; interface Procedure Foo; Implementation", {}, "", InitialRows},
    {"walk stops after the heading that read the last line",
     UnitText({"unit Sample;", "interface", "Procedure Foo(A: Integer;", " B: Byte); Procedure Bar;"}), {}, "",
     {"Procedure|Foo|0|(A: Integer; B: Byte);", InitialRows[1], InitialRows[2]}},
    {"name matched case-blind, first of two rows",
     UnitText({"unit Sample;", "interface", "Procedure FOO(X: Byte);", "end."}), {}, "",
     {"Procedure|Foo|0|(X: Byte);", InitialRows[1], InitialRows[2]}},
    {"header row never found",
     UnitText({"unit Sample;", "interface", "Procedure Name;", "Function Parms: Integer;", "end."}), {}, "",
     InitialRows},
    {"keyword spelled exactly", UnitText({"unit Sample;", "interface", "PROCEDURE Foo;", "function Bar;", "end."}),
     {}, "", InitialRows},
    {"last of duplicate headings wins",
     UnitText({"unit Sample;", "interface", "Procedure Foo;", "Function Foo: Byte;", "end."}), {}, "",
     {"Function|Foo|0|:Byte;", InitialRows[1], InitialRows[2]}},
    {"result type with a dot", UnitText({"unit Sample;", "interface", "Function Foo: System.Integer;", "end."}),
     {}, "", {"Function|Foo|0|:System.", InitialRows[1], InitialRows[2]}},
    {"comments not skipped", UnitText({"unit Sample;", "interface", "{ see Function Foo for details }", "end."}),
     {}, "", {"Function|Foo|0|for", InitialRows[1], InitialRows[2]}},
    {"unknown names passed over",
     UnitText({"unit Sample;", "interface", "Procedure Baz(Bar: Integer); Function Foo: Byte;", "end."}), {}, "",
     {"Function|Foo|0|:Byte;", InitialRows[1], InitialRows[2]}},
    {"Implementation ends the walk",
     UnitText({"unit Sample;", "interface", "Implementation", "Procedure Foo;", "end."}), {}, "", InitialRows},
    {"lower-case implementation does not",
     UnitText({"unit Sample;", "interface", "implementation", "Procedure Foo;", "end."}), {}, "",
     {"Procedure|Foo|0|;", InitialRows[1], InitialRows[2]}},
    {"unit keyword found inside a comment",
     UnitText({"{ a Unit for Other.dll }", "interface", "Procedure Bar;", "end."}), {}, "",
     {InitialRows[0], "Procedure|Bar|1|;", InitialRows[2]}},
};

TEST(ReadUnitTest, UnitsChangeOnlyTheRowsTheyDeclare)
{
    for (const UnitCase& c : UnitCases) {
        SCOPED_TRACE(c.name);
        Reading reading;
        EXPECT_EQ(reading.Read(c.bytes), c.failure);
        EXPECT_EQ(reading.notices, c.notices);
        EXPECT_EQ(reading.Rows(), WithHeader(c.dataRows));
    }
}

TEST(ReadUnitTest, MissingFileFailsAndChangesNothing)
{
    Reading reading;
    const std::string missing = reading.dir.File("missing.pas");
    EXPECT_EQ(reading.ReadPath(missing).rfind("Couldn't open file " + missing + ": ", 0), 0u);
    EXPECT_TRUE(reading.notices.empty());
    EXPECT_EQ(reading.Rows(), WithHeader(InitialRows));
}

TEST(ReadUnitTest, ReadsAHeadingOfSeveralMegabytesOnOneLine)
{
    std::string list = "(";
    for (int i = 0; i < 500'000; ++i)
        list += "A" + std::to_string(i) + ", ";
    list += "B: Integer);";
    Reading reading;
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Foo" + list, "Implementation"})), "");
    EXPECT_EQ(reading.table.Cell(ParmsColumn, 1), list);
}

std::size_t OpenDescriptorCount()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

TEST(ReadUnitTest, FileOpenWhileNoticeShownClosedAfterwards)
{
    Reading reading;
    std::size_t openDuringNotice = 0;
    reading.whileNoticeShown = [&] { openDuringNotice = OpenDescriptorCount(); };
    const std::size_t openBefore = OpenDescriptorCount();
    EXPECT_EQ(reading.Read(""), "");
    EXPECT_EQ(openDuringNotice, openBefore + 1);
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

TEST(ReadUnitTest, FileClosedAfterAFailure)
{
    Reading reading;
    const std::size_t openBefore = OpenDescriptorCount();
    EXPECT_EQ(reading.Read(UnitText({"unit Sample;", "interface", "Procedure Foo("})), "Invalid source file");
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

}  // namespace
}  // namespace vintrel
