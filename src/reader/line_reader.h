#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

// Reads a unit file line by line as Free Pascal and Delphi do: a line ends at
// CR LF, at CR alone or at LF alone, and the character 26 ends the file. The
// file is read in buffered chunks, so a line of any length costs linear time.
class LineReader {
public:
    static constexpr std::size_t DefaultBufferSize = 65536;
    // The character that ends a file wherever it stands.
    static constexpr char EndOfFileMark = 26;

    // Opens the file for reading; throws vintrel::Exception naming the file
    // and the reason when it cannot be opened or is no regular file.
    explicit LineReader(const std::string& fileName, std::size_t bufferSize = DefaultBufferSize);

    // True when no character is left or the next unread one is 26 (asked
    // before every line, and while a line is read, inline).
    bool AtEnd() { return (next_ == filled_ && !Refill()) || buffer_[next_] == EndOfFileMark; }
    // The next line without its line end; the empty text at the end. A view
    // into the reader's buffer, not copied: valid until the next line is read.
    std::string_view NextLine();
    // The next line as a text of its own.
    std::string ReadLine() { return std::string(NextLine()); }
    // The line end that ended the line read last, as it stood in the file:
    // "\r\n", "\r", "\n", or empty at the end of the file.
    std::string_view LastLineEnd() const { return lastLineEnd_; }

private:
    bool Refill();
    // Moves past the line end at next_ and, where the buffer is used up,
    // reads the next chunk.
    void PassLineEnd(std::string_view& line);
    // Reads the next chunk when the buffer is used up, after moving `line`
    // out of it, so that AtEnd never reads one while a line is in use; false
    // when the file has no byte left.
    bool RefillKeeping(std::string_view& line);

    std::string fileName_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<char> buffer_;
    // The line that did not lie in one chunk, or that the next chunk would overwrite.
    std::string spill_;
    std::size_t next_ = 0;  // the first unread byte of buffer_
    std::size_t filled_ = 0;
    std::string_view lastLineEnd_;
};

}  // namespace vintrel
