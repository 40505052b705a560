#include "platform/atomic_write.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/exception.h"

namespace vintrel {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw Exception("Couldn't write file " + path + ": " + reason);
}

std::string CrtReason(int error)
{
    return std::strerror(error);
}

// The system's own text for a GetLastError code, without its line end and
// full stop: the front ends add the full stop.
std::string SystemReason(DWORD error)
{
    char text[512];
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                    text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.' ||
                          text[length - 1] == ' '))
        --length;
    if (length == 0)
        return "Windows error " + std::to_string(error);
    return std::string(text, length);
}

// Writes every byte and flushes them to the disk, then closes. Gives 0 or the errno.
int WriteAndClose(int fd, std::string_view bytes)
{
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int written = _write(fd, bytes.data(), chunk);
        if (written < 0)
            error = errno;
        else
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (error == 0 && _commit(fd) != 0)
        error = errno;
    if (_close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A temporary file that is removed unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& beside) : path_(beside + ".vintrel-XXXXXX")
    {
        if (_mktemp_s(path_.data(), path_.size() + 1) != 0) {
            error_ = EINVAL;
            return;
        }
        fd_ = _open(path_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        error_ = fd_ < 0 ? errno : 0;
        present_ = fd_ >= 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (present_)
            ::DeleteFileA(path_.c_str());
    }

    int CreationError() const { return error_; }
    int Fill(std::string_view bytes) { return WriteAndClose(fd_, bytes); }

    // Gives 0 or the GetLastError code.
    DWORD MoveTo(const std::string& target)
    {
        if (!::MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ::GetLastError();
        present_ = false;
        return 0;
    }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool present_ = false;  // on the disk under path_
};

// Only for a file that does not exist yet: nothing there to keep.
void WriteNewFileInPlace(const std::string& path, std::string_view bytes)
{
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        Fail(path, CrtReason(errno));
    const int error = WriteAndClose(fd, bytes);
    if (error != 0) {
        ::DeleteFileA(path.c_str());
        Fail(path, CrtReason(error));
    }
}

}  // namespace

// MoveFileEx refuses to replace a folder or a file that another program
// holds open: each such failure leaves the old file as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is not ours to replace (not every file system's
    // MoveFileEx says so itself).
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == FILE_ATTRIBUTE_READONLY)
        Fail(path, SystemReason(ERROR_ACCESS_DENIED));
    TemporaryFile temporary(path);
    if (temporary.CreationError() != 0) {
        if (exists)
            throw Exception("Couldn't make a temporary file beside " + path + ": " +
                            CrtReason(temporary.CreationError()));
        return WriteNewFileInPlace(path, bytes);
    }
    if (const int error = temporary.Fill(bytes))
        Fail(path, CrtReason(error));
    if (const DWORD error = temporary.MoveTo(path))
        Fail(path, SystemReason(error));
}

}  // namespace vintrel
