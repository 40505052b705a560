#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vintrel {

// Reads a unit file line by line with the line rules of old DOS text files:
// a line ends at CR (an LF right behind it belongs to the line end), a lone LF
// is an ordinary character, and the character 26 ends the file. The file is
// read in buffered chunks, so a line of any length costs linear time.
class LineReader {
public:
    static constexpr std::size_t DefaultBufferSize = 65536;

    // Opens the file for reading; throws vintrel::Exception naming the file
    // and the reason when it cannot be opened or is no regular file.
    explicit LineReader(const std::string& fileName, std::size_t bufferSize = DefaultBufferSize);

    // True when no character is left or the next unread one is 26.
    bool AtEnd();
    // The next line without its line end; the empty text at the end.
    std::string ReadLine();
    // The same into `line`, whose buffer is kept for the next line.
    void ReadLine(std::string& line);

private:
    // The next unread character, or -1 when the file has none left.
    int Peek();
    bool Refill();

    std::string fileName_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<char> buffer_;
    std::size_t next_ = 0;  // the first unread byte of buffer_
    std::size_t filled_ = 0;
};

}  // namespace vintrel
