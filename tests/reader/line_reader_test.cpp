/*
 * Runs LineReader over files in a temporary folder and compares its lines, its line ends and its
 * constructor's error messages. AllLines asks AtEnd before each NextLine, and the splitting cases
 * repeat with tiny buffers to move the chunk edges. OpenFailure turns the constructor's exception
 * into text for paths that must be refused.
 */
#include "reader/line_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// A line is a view into the reader's buffer: it is copied only after the
// end was asked for, which may read the next chunk and must leave it as it was.
std::vector<std::string> AllLines(const std::string& path, std::size_t bufferSize)
{
    LineReader reader(path, bufferSize);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        const std::string_view line = reader.NextLine();
        reader.AtEnd();
        lines.emplace_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Byte 26 ends the text: bytes before it on its line still count as a line, but right after a line
// end it adds no empty one. "\x1a" "ab" is split because the hex escape would otherwise take in
// the "a" and "b"; the explicit lengths 8 and 6 keep the NUL from cutting the string short.
const LineCase LineCases[] = {
    {"empty file", "", {}},
    {"CR LF line ends", "ab\r\ncd\r\n", {"ab", "cd"}},
    {"lone CR line ends", "ab\rcd\r", {"ab", "cd"}},
    // Free Pascal and Delphi end a line at LF alone too, as Linux editors write it.
    {"lone LF line ends", "ab\ncd\n", {"ab", "cd"}},
    {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"LF then CR LF gives an empty line", "a\n\r\nb", {"a", "", "b"}},
    {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
    {"26 right after a lone LF", "ab\n\x1a\ncd", {"ab"}},
    {"CR CR LF gives an empty line", "a\r\r\nb", {"a", "", "b"}},
    {"empty lines", "\r\n\r\n", {"", ""}},
    {"last line without line end", "ab\r\ncd", {"ab", "cd"}},
    {"26 ends the file inside a line", "ab\r\ncd\x1a\r\nef", {"ab", "cd"}},
    {"26 right after a line end", "ab\r\n\x1a\r\ncd", {"ab"}},
    {"26 right after a lone CR", "ab\r\x1a\ncd", {"ab"}},
    {"26 first", "\x1a" "ab\r\n", {}},
    {"other bytes kept", std::string("a\0\t\xff b\r\n", 8), {std::string("a\0\t\xff b", 6)}},
};

TEST(LineReaderTest, SplitsLinesWhateverTheBufferSize)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    for (const LineCase& c : LineCases) {
        WriteFileBytes(path, c.bytes);
        // With 3 bytes, "ab\r\ncd\r\n" is cut between its first CR and LF, which must still count
        // as one line end.
        for (std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, LineReader::DefaultBufferSize}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            EXPECT_EQ(AllLines(path, bufferSize), c.lines);
        }
    }
}

// Each line end as the file has it, also where a chunk ends between CR and LF.
TEST(LineReaderTest, TellsEachLineEndAsItStood)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    WriteFileBytes(path, "a\r\nb\nc\rd");
    for (std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, LineReader::DefaultBufferSize}) {
        SCOPED_TRACE(bufferSize);
        LineReader reader(path, bufferSize);
        std::vector<std::string> ends;
        while (!reader.AtEnd()) {
            reader.ReadLine();
            ends.emplace_back(reader.LastLineEnd());
        }
        // Nothing follows "d" in the file, so its line end is empty.
        EXPECT_EQ(ends, (std::vector<std::string>{"\r\n", "\n", "\r", ""}));
    }
}

TEST(LineReaderTest, ReadsALineOfSeveralMegabytes)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    const std::string longLine(5'000'000, 'x');
    WriteFileBytes(path, longLine + "\r\nend.");
    // The short second line shows that reading goes on correctly after the long one.
    EXPECT_EQ(AllLines(path, LineReader::DefaultBufferSize), (std::vector<std::string>{longLine, "end."}));
}

// Only constructs the reader, so a refusal must come before any line is asked for. "no failure"
// matches no expected message, so a path that opens fails its test.
std::string OpenFailure(const std::string& path)
{
    try {
        LineReader reader(path);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(LineReaderTest, MissingFileNamesFileAndReason)
{
    TempDir dir;
    const std::string path = dir.File("missing.pas");
    EXPECT_EQ(OpenFailure(path), "Couldn't open file " + path + ": " + std::strerror(ENOENT));
}

// Linux lets a directory be opened for reading and gives EISDIR only on the read, yet the
// constructor must already report it.
TEST(LineReaderTest, DirectoryIsRefused)
{
    TempDir dir;
    EXPECT_EQ(OpenFailure(dir.Path()), "Couldn't open file " + dir.Path() + ": " + std::strerror(EISDIR));
}

// A plain blocking open of a FIFO for reading waits for a writer; none exists here, so the test
// would hang.
TEST(LineReaderTest, FifoIsRefusedWithoutWaitingForAWriter)
{
    TempDir dir;
    const std::string path = dir.File("unit.pas");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(OpenFailure(path), "Couldn't open file " + path + ": Not a regular file");
}

}  // namespace
}  // namespace vintrel
