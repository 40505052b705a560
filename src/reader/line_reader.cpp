#include "reader/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/exception.h"

namespace vintrel {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFileMark = 26;

#ifdef _WIN32
int OpenForReading(const char* name) { return _open(name, _O_RDONLY | _O_BINARY); }
std::FILE* StreamOf(int fd) { return _fdopen(fd, "rb"); }
int CloseDescriptor(int fd) { return _close(fd); }
#else
// Non-blocking, so that a FIFO named as the unit cannot stall the open.
int OpenForReading(const char* name) { return ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
std::FILE* StreamOf(int fd) { return ::fdopen(fd, "rb"); }
int CloseDescriptor(int fd) { return ::close(fd); }
#endif

// Why the open file cannot serve as a unit, or nullptr when it is a regular
// file: a directory or a device would fail or block at the first read.
const char* NotRegularReason(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "Not a regular file";
    return nullptr;
}

// The first CR or 26 in [begin, end), or end: two memchr passes, which
// outrun one pass that tests every byte for both.
const char* LineStop(const char* begin, const char* end)
{
    const auto* cr = static_cast<const char*>(std::memchr(begin, CarriageReturn, static_cast<std::size_t>(end - begin)));
    const char* lineEnd = cr != nullptr ? cr : end;
    const auto* mark = static_cast<const char*>(std::memchr(begin, EndOfFileMark, static_cast<std::size_t>(lineEnd - begin)));
    return mark != nullptr ? mark : lineEnd;
}

[[noreturn]] void FailToOpen(const std::string& fileName, const char* reason)
{
    throw Exception("Couldn't open file " + fileName + ": " + reason);
}

[[noreturn]] void CloseAndFail(int fd, const std::string& fileName, const std::string& reason)
{
    CloseDescriptor(fd);
    FailToOpen(fileName, reason.c_str());
}

std::FILE* OpenRegularFile(const std::string& fileName)
{
    const int fd = OpenForReading(fileName.c_str());
    if (fd < 0)
        FailToOpen(fileName, std::strerror(errno));
    if (const char* reason = NotRegularReason(fd))
        CloseAndFail(fd, fileName, reason);
    std::FILE* stream = StreamOf(fd);
    if (stream == nullptr)
        CloseAndFail(fd, fileName, std::strerror(errno));
    return stream;
}

}  // namespace

LineReader::LineReader(const std::string& fileName, std::size_t bufferSize)
    : fileName_(fileName), file_(OpenRegularFile(fileName), &std::fclose), buffer_(std::max<std::size_t>(bufferSize, 1))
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
