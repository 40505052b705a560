/*
 * Writes small files byte for byte and checks how SourceTokenizer cuts them into tokens, what it
 * keeps of the blanks, comments and lines between them, and when it says that the file is used up.
 * NextToken moves on by one token, and Token, Blanks, Comments and StartsLine then describe the
 * token just read. Calling it with no token left throws, which AllTokens uses as its end, while
 * the other tests stop before that point.
 */
#include "reader/source_tokenizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Every token of the file as its blanks followed by the token in brackets,
// until the tokenizer finds the file used up.
std::vector<std::string> AllTokens(const std::string& path)
{
    SourceTokenizer source(path);
    std::vector<std::string> tokens;
    for (;;) {
        try {
            source.NextToken();
        } catch (const Exception& e) {
            // The exception is the normal way out of the loop. Another message fails the test but
            // still ends the loop, as the check doesn't abort.
            EXPECT_STREQ(e.what(), "Invalid source file");
            return tokens;
        }
        tokens.push_back(std::string(source.Blanks()) + "[" + std::string(source.Token()) + "]");
    }
}

struct TokenCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> tokens;
};

// These two strings must be defined before TokenCases, which copies them while it is initialized:
// within one source file such objects are set up in the order they are written.
const std::string Spaces260(260, ' ');
const std::string Ident400 = "Q" + std::string(399, 'q');

// In "12ab" the number ends at the first letter, giving [12] and [ab], whereas "_9" is one
// identifier. In "(*)" the star that opens the comment can't also close it, so the rest of the
// file is swallowed. Only the blanks behind a comment count for the next token: "a {x\r\ny} b"
// gives " [b]" with one blank, not two.
const TokenCase TokenCases[] = {
    {"heading", "Procedure  Foo(A:Integer);",
     {"[Procedure]", "  [Foo]", "[(]", "[A]", "[:]", "[Integer]", "[)]", "[;]"}},
    {"case kept", "procedure", {"[procedure]"}},
    {"identifiers and numbers", "A1B2_c 12ab _9 x.y",
     {"[A1B2_c]", " [12]", "[ab]", " [_9]", " [x]", "[.]", "[y]"}},
    {"no operators of two characters", ":= $FF", {"[:]", "[=]", " [$]", "[FF]"}},
    {"blanks before a bracket or slash that opens no comment", "a (b) / c",
     {"[a]", " [(]", "[b]", "[)]", " [/]", " [c]"}},
    {"comments are blanks", "a {x\r\ny} b (* c *) d // e\r\nf {", {"[a]", " [b]", " [d]", "[f]"}},
    {"a comment that never ends", "a (*)", {"[a]"}},
    {"strings are tokens", "'it''s' '{' 'open", {"['it''s']", " ['{']", " ['open]"}},
    {"tab is a token, not a blank", "a\tb  \t c", {"[a]", "[\t]", "[b]", "  [\t]", " [c]"}},
    {"bytes from 127 up stand alone", "\xe9t\xe9 \x7f", {"[\xe9]", "[t]", "[\xe9]", " [\x7f]"}},
    {"empty file", "", {}},
    {"only spaces and empty lines", "  \r\n\r\n   ", {}},
    {"indentation kept, line end spaces dropped", "a   \r\n  b", {"[a]", "  [b]"}},
    {"last line without line end", "a\r\nb c", {"[a]", "[b]", " [c]"}},
    {"LF alone ends a line", "a\nb\n", {"[a]", "[b]"}},
    {"CR alone ends lines", "a\rb\r", {"[a]", "[b]"}},
    {"nothing behind 26", "a \x1a b\r\nc", {"[a]"}},
    {"nothing behind 26 on a later line", "a\r\n\x1a\r\nb", {"[a]"}},
    {"identifier ends at line end", "ab\r\ncd", {"[ab]", "[cd]"}},
    {"number ends at line end", "12\r\n34", {"[12]", "[34]"}},
    {"identifier digits end at line end", "x1\r2", {"[x1]", "[2]"}},
    {"long blank run", Spaces260 + "Tail", {Spaces260 + "[Tail]"}},
    {"long identifier", Ident400 + " 9", {"[" + Ident400 + "]", " [9]"}},
};

TEST(SourceTokenizerTest, CutsFilesIntoTokensWithTheirBlanks)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    for (const TokenCase& c : TokenCases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(AllTokens(path), c.tokens);
    }
}

// The list has one entry more than the tokens to be read, as the first is taken before any
// reading.
struct EndCase {
    const char* name;
    std::string bytes;
    // The end-of-file test before the first token and after each token.
    std::vector<bool> atEnd;
};

// The test turns true when the last line has been fetched, not when its tokens are used up: in "A
// B\r\nC D" it is already true after C, with D still to come. In the last case a line of blanks
// remains unread after B, so it stays false although no token follows.
const EndCase EndCases[] = {
    {"empty file", "", {true}},
    {"tokens left on the last line", "A B\r\nC D", {false, false, false, true, true}},
    {"line end consumed with the last line", "A\r\nB\r\n", {false, false, true}},
    {"26 behind the last line", "A\r\nB\r\n\x1a\r\nC", {false, false, true}},
    {"blank line behind the last token", "A\r\nB\r\n  ", {false, false, false}},
};

TEST(SourceTokenizerTest, EndOfFileOnceTheLastLineIsRead)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    for (const EndCase& c : EndCases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        SourceTokenizer source(path);
        std::vector<bool> atEnd{source.AtEndOfFile()};
        // The length of the expected list limits the calls, so NextToken isn't called for the
        // empty file, where it would throw.
        while (atEnd.size() < c.atEnd.size()) {
            source.NextToken();
            atEnd.push_back(source.AtEndOfFile());
        }
        EXPECT_EQ(atEnd, c.atEnd);
    }
}

TEST(SourceTokenizerTest, KeepsTheCommentsBeforeEachTokenAndWhetherItStartsALine)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    WriteFileBytes(path, "a {x}\r\n  {y} b c\r\nd");
    SourceTokenizer source(path);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        source.NextToken();
        seen.push_back(std::string(source.Token()) + (source.StartsLine() ? "/" : "|") + source.Comments());
    }
    // A "/" marks a token that is the first on its line. For b this holds although the comment {y}
    // stands before it, and its comments run from {x} over the line end to {y}. Before d there is
    // only a line end and no comment, so its text is empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"a/", "b/{x}\r\n  {y}", "c|", "d/"}));
}

// Line ends inside and between comments stay as the file has them, so an
// "Exported as" name holding an LF or a CR comes back whole.
TEST(SourceTokenizerTest, CommentsKeepTheirLineEndsAsTheyStood)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    WriteFileBytes(path, "a {x\ny}\r{z}\r\nb");
    SourceTokenizer source(path);
    source.NextToken();
    source.NextToken();
    // The second call reached b, so these are the comments between a and b. The line end behind
    // {z} belongs to them too, as b stands on the next line.
    EXPECT_EQ(source.Comments(), "{x\ny}\r{z}\r\n");
}

TEST(SourceTokenizerTest, RecordsTheLinesItReadsPast)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    WriteFileBytes(path, "a\r\nConst\n X = 1;\r\n\r\nType");
    SourceTokenizer source(path);
    source.NextToken();
    source.NextToken();
    // Const is the current token here, and its whole line is still recorded although the token was
    // read before the call.
    source.RecordLines();
    while (source.Token() != "Type")
        source.NextToken();
    // The line of Type is missing because it is still the current one and not yet read past. The
    // empty line before it counts as a line of its own.
    EXPECT_EQ(source.TakeRecordedLines(), (std::vector<std::string>{"Const", " X = 1;", ""}));
}

}  // namespace
}  // namespace vintrel
