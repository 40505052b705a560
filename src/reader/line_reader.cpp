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

// The first CR or 26 in [begin, end), or end: two memchr passes, which
// outrun one pass that tests every byte for both.
const char* LineStop(const char* begin, const char* end)
{
    const auto* cr = static_cast<const char*>(std::memchr(begin, CarriageReturn, static_cast<std::size_t>(end - begin)));
    const char* lineEnd = cr != nullptr ? cr : end;
    const auto* mark = static_cast<const char*>(std::memchr(begin, EndOfFileMark, static_cast<std::size_t>(lineEnd - begin)));
    return mark != nullptr ? mark : lineEnd;
}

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
    : fileName_(fileName), file_(OpenStream(fileName), &std::fclose), buffer_(std::max<std::size_t>(bufferSize, 1))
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
    for (;;) {
        if (next_ == filled_ && !Refill())
            return;
        const char* begin = buffer_.data() + next_;
        const char* end = buffer_.data() + filled_;
        const char* stop = LineStop(begin, end);
        line.append(begin, stop);
        next_ = static_cast<std::size_t>(stop - buffer_.data());
        if (stop == end)
            continue;
        // The 26 stays unread: it ends the file for AtEnd and every later read.
        if (*stop == EndOfFileMark)
            return;
        ++next_;
        if (Peek() == LineFeed)
            ++next_;
        return;
    }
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
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (filled_ == 0 && std::ferror(file_.get()))
        throw Exception("Couldn't read file " + fileName_ + ": " + std::strerror(errno));
    return filled_ > 0;
}

}  // namespace vintrel
