#include "reader/section_lines.h"

#include <gtest/gtest.h>

#include "reader/written_sections.h"

namespace vintrel {
namespace {

using Lines = std::vector<std::string>;

struct SectionCase {
    const char* what;
    Lines file;
    Lines written;  // what the generator writes for it
};

// Each edit a user makes, undone to the generator's lines (a record's
// keywords in its spelling too): a declaration by
// one blank, a record's fields by two and its variants by three, the branches
// of a unit for both machines at the line's start and Free Pascal's own at one
// blank, a line the writer broke after ";" or "," joined with one blank.
const SectionCase SectionCases[] = {
    {"keyword in another case, empty lines, indented otherwise",
     {"  const  ", "", "    A = 1;", "", "", "B = 2;  "},
     {"Const", " A = 1;", " B = 2;", ""}},
    {"a record and its variants",
     {"TYPE", "T = packed RECORD", "a: LongInt;", "case Integer of", "0: (b: Byte);", "1: (c: Word);", "End;",
      "P = ^T;"},
     {"Type", " T = packed record", "  a: LongInt;", "  case Integer of", "   0: (b: Byte);", "   1: (c: Word);",
      " end;", " P = ^T;", ""}},
    {"the machines' branches",
     {"type", "  {$IF SizeOf(Pointer) = 8}", "  T = Int64;", "  {$ELSE}", "  T = LongInt;", "  {$IFEND}",
      "  {$IF (SizeOf(Pointer) = 8) and (SizeOf(T) <> 8)}{$MESSAGE ERROR 'T'}{$IFEND}"},
     {"Type", "{$IF SizeOf(Pointer) = 8}", " T = Int64;", "{$ELSE}", " T = LongInt;", "{$IFEND}",
      " {$IF (SizeOf(Pointer) = 8) and (SizeOf(T) <> 8)}{$MESSAGE ERROR 'T'}{$IFEND}", ""}},
    {"pointer constants for each compiler",
     {"Const", "{$IFDEF FPC}", "A: T = T(Pointer(-1));", "{$ELSE}", "A = Pointer(-1);", "{$ENDIF}"},
     {"Const", " {$IFDEF FPC}", " A: T = T(Pointer(-1));", " {$ELSE}", " A = Pointer(-1);", " {$ENDIF}", ""}},
    {"a line broken inside its brackets",
     {"Type", " F = function(a: LongInt;", "", "      b: LongInt): LongInt; cdecl;"},
     {"Type", " F = function(a: LongInt; b: LongInt): LongInt; cdecl;", ""}},
    {"brackets in comments and strings",
     {"Const", "{ see f( }", "A = '(';", "(* ( *) B = 2;"},
     {"Const", " { see f( }", " A = '(';", " (* ( *) B = 2;", ""}},
};

TEST(SectionLinesTest, EditedSectionsComeBackAsTheGeneratorWritesThem)
{
    for (const SectionCase& c : SectionCases) {
        SCOPED_TRACE(c.what);
        const std::string keyword = c.written.front();
        EXPECT_EQ(WrittenSectionLines(keyword, c.file), c.written);
        // What the generator writes comes back unchanged.
        EXPECT_EQ(WrittenSectionLines(keyword, c.written), c.written);
    }
}

// A keyword with a declaration on its line is no section the generator wrote.
TEST(SectionLinesTest, AKeywordNotAloneIsNoWrittenSection)
{
    EXPECT_EQ(WrittenSectionLines("Const", {"Const A = 1;", " B = 2;"}), std::nullopt);
    EXPECT_EQ(WrittenSectionLines("Type", {"Const", " B = 2;"}), std::nullopt);
}

// The names a report gives of a section not read: declarations, never a
// record's fields, also on the keyword's line.
TEST(SectionLinesTest, NamesDeclaredInASectionNotRead)
{
    EXPECT_EQ(NamesDeclaredIn({"const A = 1;", "B = 2;", "T = record", "f: LongInt;", "end;", "{ C = 3 }"}),
              (Lines{"A", "B", "T"}));
    EXPECT_EQ(NamesDeclaredIn({"Type", "  P = ^T;"}), (Lines{"P"}));
}

}  // namespace
}  // namespace vintrel
