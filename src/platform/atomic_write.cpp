/*
 * Writes a whole buffer to a path by filling a temporary file beside it, flushing and closing
 * that, then renaming it over the target. When no temporary file can be created, the bytes go
 * directly into the target instead. The helpers hand back errno values as plain ints, 0 meaning
 * success, and the failure ends in one exception that names the path.
 */
#include "platform/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "core/exception.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vintrel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw Exception("Couldn't write file " + path + ": " + std::strerror(error));
}

// Writes every byte to an open descriptor and flushes it to the disk.
// Gives 0, or the errno of the failure.
int WriteAndSync(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
#ifdef _WIN32
        // _write takes an unsigned count and returns an int, so each call is capped at 1 GiB: 3
        // GiB need at least three rounds.
        const int written = _write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30)));
#else
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
#endif
        if (written < 0) {
            // The signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the
        // other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
#ifdef _WIN32
    return _commit(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

int CloseDescriptor(int fd)
{
#ifdef _WIN32
    return _close(fd) == 0 ? 0 : errno;
#else
    return ::close(fd) == 0 ? 0 : errno;
#endif
}

// A new file next to `path`, open for writing; -1 when the folder takes none.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath)
{
    // The name generators overwrite the six X's in place. Staying in the target's folder matters
    // because a rename cannot cross file systems.
    tempPath = path + ".vintrel-XXXXXX";
#ifdef _WIN32
    if (_mktemp_s(tempPath.data(), tempPath.size() + 1) != 0)
        return -1;
    return _open(tempPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::mkstemp(tempPath.data());
    // The umask can only be read by setting it, hence the two calls; a mask of 022 gives 0644.
    if (fd >= 0) {
        // mkstemp makes the file private; a unit is an ordinary document.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
#endif
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

void WriteInPlace(const std::string& path, std::string_view bytes)
{
#ifdef _WIN32
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
    if (fd < 0)
        Fail(path, errno);
    const int writeError = WriteAndSync(fd, bytes);
    const int closeError = CloseDescriptor(fd);
    // The write's error comes first, since it is the earlier cause.
    if (writeError != 0 || closeError != 0)
        Fail(path, writeError != 0 ? writeError : closeError);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string tempPath;
    const int fd = CreateTemporaryBeside(path, tempPath);
    if (fd < 0) {
        WriteInPlace(path, bytes);
        return;
    }
    // The data must be on the disk before the rename makes it visible under the final name.
    int error = WriteAndSync(fd, bytes);
    const int closeError = CloseDescriptor(fd);
    if (error == 0)
        error = closeError;
    if (error == 0 && !ReplaceFile(tempPath, path))
        error = errno;
    if (error != 0) {
        std::remove(tempPath.c_str());
        Fail(path, error);
    }
}

}  // namespace vintrel
