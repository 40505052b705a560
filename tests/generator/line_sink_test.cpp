/*
 * Checks where LineSink breaks long lines and how its buffer grows. Expected texts are put
 * together from Filler and Repeat, and Appended runs one text through a fresh sink, so each
 * wrapping case starts from nothing. The growth tests watch the address of the buffer, using the
 * helper shared with the libc++ check.
 */
#include <gtest/gtest.h>

#include <string>

#include "generator/line_sink.h"
#include "line_sink_growth.h"

namespace vintrel {
namespace {

// `length` filler characters with `c` at each of the 1-based `positions`.
std::string Filler(std::size_t length, char c, std::initializer_list<std::size_t> positions)
{
    // Positions must lie between 1 and length, as each is used as an index without a check.
    std::string text(length, 'x');
    for (std::size_t position : positions)
        text[position - 1] = c;
    return text;
}

std::string Repeat(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text.append(piece);
    return text;
}

std::string Appended(std::string_view text)
{
    LineSink sink;
    sink.AddLine(text);
    return sink.Text();
}

struct WrapCase {
    const char* what;
    std::string text;
    std::string expected;
};

// A window ends at every 127th character that has text after it. From there the sink looks back
// for the nearest "," or ";" and puts CR LF and a blank behind it. With 200 characters and ";" at
// 100, the window at 127 breaks after 100. With 300 characters the window at 254 finds the same
// ";" again, which leaves a line holding only a blank.
TEST(LineSink, AddLineBreaksAfterCommaOrSemicolonAtOrBeforeEachWindow)
{
    const std::string semicolonAt100Of200 = Filler(200, ';', {100});
    const std::string semicolonAt100Of300 = Filler(300, ';', {100});
    const std::string semicolonAt150Of300 = Filler(300, ';', {150});
    // 160 characters with a ";" at 2, 6 and so on up to 126, the last one before the window at
    // 127.
    const std::string shortLines = Repeat("a;\r\n", 40);
    // The ";" stand at 11, 23 and so on; 119 is the last within 127. The blank after it stays and
    // follows the inserted one.
    const std::string parameterList = Repeat("A: Integer; ", 12);

    const WrapCase cases[] = {
        {"empty text", "", "\r\n"},
        {"127 break characters stay one line", std::string(127, ';'), std::string(127, ';') + "\r\n"},
        {"128 with ';' at 127", Filler(128, ';', {127}), Filler(127, ';', {127}) + "\r\n x\r\n"},
        {"',' at the window wins over an earlier ';'",
            Filler(140, ';', {107}).replace(126, 1, ","),
            Filler(127, ';', {107}).replace(126, 1, ",") + "\r\n " + std::string(13, 'x') + "\r\n"},
        {"'; ' gives two blanks", parameterList,
            parameterList.substr(0, 119) + "\r\n " + parameterList.substr(119) + "\r\n"},
        {"200 with ';' at 100", semicolonAt100Of200,
            semicolonAt100Of200.substr(0, 100) + "\r\n " + std::string(100, 'x') + "\r\n"},
        {"300 with ';' at 100", semicolonAt100Of300,
            semicolonAt100Of300.substr(0, 100) + "\r\n \r\n " + std::string(200, 'x') + "\r\n"},
        {"CR LF count as characters", shortLines,
            shortLines.substr(0, 126) + "\r\n " + shortLines.substr(126) + "\r\n"},
        {"CR LF of the text end lines", "\r\nInterface\r\n", "\r\nInterface\r\n\r\n"},
        // No break place at or before a window: the text runs on unbroken.
        {"no ',' or ';' at all", std::string(300, 'x'), std::string(300, 'x') + "\r\n"},
        {"only ';' lies past the last window", Filler(200, ';', {150}), Filler(200, ';', {150}) + "\r\n"},
        {"first window has none, second has one", semicolonAt150Of300,
            semicolonAt150Of300.substr(0, 150) + "\r\n " + std::string(150, 'x') + "\r\n"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Appended(c.text), c.expected);
    }
}

TEST(LineSink, EveryCallAppendsItsOwnLines)
{
    LineSink sink;
    sink.AddLine("Unit FOO;");
    sink.AddLine("");
    // Windows are counted from the start of each call's text, so this line breaks at its own 127th
    // character whatever the sink already holds.
    sink.AddLine(Filler(128, ',', {127}));
    EXPECT_EQ(sink.Text(), "Unit FOO;\r\n\r\n" + Filler(127, ',', {127}) + "\r\n x\r\n");
}

// Far beyond 65,535 characters the windows keep their places: every line
// stays within one window and removing the breaks gives the text back.
TEST(LineSink, VeryLongTextKeepsWrappingAtEveryWindow)
{
    const std::string text = Repeat("a,", 40000);
    std::string wrapped = Appended(text);
    ASSERT_EQ(wrapped.substr(wrapped.size() - 2), "\r\n");
    // The final CR LF ends the line and is no wrap, so it goes before the breaks are counted.
    wrapped.resize(wrapped.size() - 2);

    std::string unwrapped;
    std::size_t breaks = 0;
    std::size_t lineStart = 0;
    for (std::size_t pos = wrapped.find("\r\n "); pos != std::string::npos; pos = wrapped.find("\r\n ", lineStart)) {
        EXPECT_EQ(wrapped[pos - 1], ',');
        // A line can reach 128 characters: the commas stand at even places, so the windows at 127
        // and 254 break after 126 and 254.
        EXPECT_LE(pos - lineStart, 128u);
        unwrapped.append(wrapped, lineStart, pos - lineStart);
        // Skips the CR, the LF and the blank.
        lineStart = pos + 3;
        ++breaks;
    }
    unwrapped.append(wrapped, lineStart);
    EXPECT_EQ(unwrapped, text);
    // 80,000 / 127 gives 629 windows, and each finds a comma.
    EXPECT_EQ(breaks, text.size() / 127);
}

// A unit of 65,535 declarations is built line by line; each line must not
// copy the whole unit (see also the same check built with libc++).
TEST(LineSink, BufferGrowsGeometricallyLineByLine)
{
    // Each line takes 73 bytes with its CR LF, 4,784,055 in all. That number is 23 bits wide, so
    // at most 23 moves pass.
    const test::SinkGrowth growth = test::GrowSinkLineByLine(65535);
    EXPECT_TRUE(test::GrewGeometrically(growth)) << growth.moves << " moves for " << growth.bytes << " bytes";
    // Without at least one move the check above would pass without having measured growth.
    EXPECT_GT(growth.moves, 0u);
}

// Room reserved from a good guess is used without a move.
TEST(LineSink, ReservedRoomIsUsedWithoutMoving)
{
    LineSink sink;
    sink.Reserve(1000);
    // Taken after Reserve, which may itself move the buffer.
    const char* buffer = sink.Text().data();
    for (int i = 0; i < 10; ++i)
        sink.AddLine(std::string(90, 'x'));
    // Ten lines of 90 characters and CR LF make 920 bytes, within the 1000 reserved.
    EXPECT_EQ(sink.Text().size(), 920u);
    EXPECT_EQ(sink.Text().data(), buffer);
}

}  // namespace
}  // namespace vintrel
