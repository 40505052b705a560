#include "reader/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/exception.h"
#include "platform/regular_file.h"

namespace vintrel {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFileMark = 26;

#ifdef _WIN32
std::FILE* StreamOf(int fd) { return _fdopen(fd, "rb"); }
#else
std::FILE* StreamOf(int fd) { return ::fdopen(fd, "rb"); }
#endif

// Marks a cached position as unknown: it lies beyond every buffer.
constexpr std::size_t Unknown = static_cast<std::size_t>(-1);

[[noreturn]] void FailToOpen(const std::string& fileName, const std::string& reason)
{
    throw Exception("Couldn't open file " + fileName + ": " + reason);
}

std::FILE* OpenStream(const std::string& fileName)
{
    const OpenedRegularFile opened = OpenRegularFile(fileName);
    if (opened.fd < 0)
        FailToOpen(fileName, opened.failure);
    std::FILE* stream = StreamOf(opened.fd);
    if (stream == nullptr) {
        const int error = errno;
        CloseRegularFile(opened.fd);
        FailToOpen(fileName, std::strerror(error));
    }
    return stream;
}

}  // namespace

LineReader::LineReader(const std::string& fileName, std::size_t bufferSize)
    : fileName_(fileName), file_(OpenStream(fileName), &std::fclose), buffer_(std::max<std::size_t>(bufferSize, 1)),
      nextCarriageReturn_(Unknown), nextLineFeed_(Unknown), nextEndOfFileMark_(Unknown)
{
}

bool LineReader::AtEnd()
{
    const int next = Peek();
    return next < 0 || next == EndOfFileMark;
}

std::string LineReader::ReadLine()
{
    std::string line;
    ReadLine(line);
    return line;
}

void LineReader::ReadLine(std::string& line)
{
    line.clear();
    lastLineEnd_ = {};
    for (;;) {
        if (next_ == filled_ && !Refill())
            return;
        const std::size_t stop = std::min({NextOf(CarriageReturn, nextCarriageReturn_), NextOf(LineFeed, nextLineFeed_),
                                           NextOf(EndOfFileMark, nextEndOfFileMark_)});
        line.append(buffer_.data() + next_, buffer_.data() + stop);
        next_ = stop;
        if (stop == filled_)
            continue;
        // The 26 stays unread: it ends the file for AtEnd and every later read.
        const char stopChar = buffer_[stop];
        if (stopChar == EndOfFileMark)
            return;
        ++next_;
        if (stopChar == LineFeed) {
            lastLineEnd_ = "\n";
        } else if (Peek() == LineFeed) {
            ++next_;
            lastLineEnd_ = "\r\n";
        } else {
            lastLineEnd_ = "\r";
        }
        return;
    }
}

std::size_t LineReader::NextOf(char c, std::size_t& found)
{
    if (found < next_ || found > filled_) {
        const void* at = std::memchr(buffer_.data() + next_, c, filled_ - next_);
        found = at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - buffer_.data()) : filled_;
    }
    return found;
}

int LineReader::Peek()
{
    if (next_ == filled_ && !Refill())
        return -1;
    return static_cast<unsigned char>(buffer_[next_]);
}

bool LineReader::Refill()
{
    next_ = 0;
    nextCarriageReturn_ = nextLineFeed_ = nextEndOfFileMark_ = Unknown;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (filled_ == 0 && std::ferror(file_.get()))
        throw Exception("Couldn't read file " + fileName_ + ": " + std::strerror(errno));
    return filled_ > 0;
}

}  // namespace vintrel
