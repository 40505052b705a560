#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace vintrel {

namespace {

#ifdef _WIN32
int OpenForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }
#else
// Non-blocking, so that a FIFO without a writer cannot hang us before we get
// to see that it is no regular file.
int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
#endif

// Why the open file cannot serve, or nullptr when it is a regular file.
const char* NotRegularReason(int fd, std::uint64_t& size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "Not a regular file";
    size = static_cast<std::uint64_t>(info.st_size);
    return nullptr;
}

}  // namespace

OpenedRegularFile OpenRegularFile(const std::string& path)
{
    OpenedRegularFile opened;
    const int fd = OpenForReading(path.c_str());
    if (fd < 0) {
        opened.failure = std::strerror(errno);
        return opened;
    }
    if (const char* reason = NotRegularReason(fd, opened.size)) {
        opened.failure = reason;
        CloseRegularFile(fd);
        return opened;
    }
    opened.fd = fd;
    return opened;
}

void CloseRegularFile(int fd)
{
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

}  // namespace vintrel
