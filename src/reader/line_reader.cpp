#include "reader/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/exception.h"
#include "platform/regular_file.h"
#include "reader/byte_search.h"

namespace vintrel {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

#ifdef _WIN32
std::FILE* StreamOf(int fd) { return _fdopen(fd, "rb"); }
#else
std::FILE* StreamOf(int fd) { return ::fdopen(fd, "rb"); }
#endif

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

std::string_view LineReader::NextLine()
{
    spill_.clear();
    lastLineEnd_ = {};
    for (;;) {
        if (next_ == filled_ && !Refill())
            return spill_;
        const std::size_t stop =
            FirstOf<CarriageReturn, LineFeed, EndOfFileMark>(std::string_view(buffer_.data(), filled_), next_);
        if (stop == filled_) {
            // The line goes on in the next chunk.
            spill_.append(buffer_.data() + next_, buffer_.data() + stop);
            next_ = stop;
            continue;
        }
        std::string_view line(buffer_.data() + next_, stop - next_);
        if (!spill_.empty())
            line = spill_.append(line);
        next_ = stop;
        // The 26 stays unread: it ends the file for AtEnd and every later read.
        if (buffer_[stop] != EndOfFileMark)
            PassLineEnd(line);
        return line;
    }
}

void LineReader::PassLineEnd(std::string_view& line)
{
    const bool carriageReturn = buffer_[next_] == CarriageReturn;
    ++next_;
    lastLineEnd_ = carriageReturn ? "\r" : "\n";
    if (carriageReturn && RefillKeeping(line) && buffer_[next_] == LineFeed) {
        ++next_;
        lastLineEnd_ = "\r\n";
    }
    RefillKeeping(line);
}

bool LineReader::RefillKeeping(std::string_view& line)
{
    if (next_ < filled_)
        return true;
    if (line.data() != spill_.data())
        line = spill_.assign(line);
    return Refill();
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
