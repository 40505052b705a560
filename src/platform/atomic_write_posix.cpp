#include "platform/atomic_write.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/exception.h"

namespace vintrel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw Exception("Couldn't write file " + path + ": " + std::strerror(error));
}

// The file that `path` finally names, so that a link to a unit keeps being
// a link to the new unit. A dangling link names the file it would create.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0)
            return current;
        std::string next(target, static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        if (next.front() != '/' && slash != std::string::npos)
            next = current.substr(0, slash + 1) + next;
        current = next;
    }
    Fail(path, ELOOP);
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes, flushes to the disk (a device or a pipe has none) and closes `fd`.
// Gives 0 or the first errno.
int WriteAndClose(int fd, std::string_view bytes, bool onDisk)
{
    int error = WriteAll(fd, bytes);
    if (error == 0 && onDisk && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The replacement looks like the file it replaces; a new file gets what the
// umask leaves of read and write for everyone, as any new document does.
int TakeOverAttributes(int fd, const struct stat* existing)
{
    if (existing == nullptr) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    }
    // Only the superuser may give the file away, a member its group: keep
    // what the system allows, and the rest becomes ours as with any editor.
    if (::fchown(fd, existing->st_uid, existing->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0) {
        // Neither: the replacement stays ours.
    }
    return ::fchmod(fd, existing->st_mode & 07777) == 0 ? 0 : errno;
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& beside) : path_(beside + ".vintrel-XXXXXX")
    {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        error_ = fd_ < 0 ? errno : 0;
        present_ = fd_ >= 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (present_)
            ::unlink(path_.c_str());
    }

    int CreationError() const { return error_; }

    // Gives 0 or the errno; the descriptor is closed either way.
    int Fill(std::string_view bytes, const struct stat* existing)
    {
        const int error = TakeOverAttributes(fd_, existing);
        if (error != 0) {
            ::close(fd_);
            return error;
        }
        return WriteAndClose(fd_, bytes, true);
    }

    int RenameTo(const std::string& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return errno;
        present_ = false;
        return 0;
    }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool present_ = false;  // on the disk under path_
};

// The rename is only durable once the folder's entry is on the disk too.
// The new content is in place already, so a folder that cannot be flushed
// is no failure of the write.
void SyncFolderOf(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A device or a pipe has nothing to keep: the bytes go straight in.
void WriteToDevice(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path, errno);
    if (const int error = WriteAndClose(fd, bytes, false))
        Fail(path, error);
}

// Only for a file that does not exist yet, so there is nothing to keep;
// a failed write removes what it made.
void WriteNewFileInPlace(const std::string& path, const std::string& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(path, errno);
    if (const int error = WriteAndClose(fd, bytes, true)) {
        ::unlink(target.c_str());
        Fail(path, error);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        Fail(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return WriteToDevice(path, bytes);
    // A file the user may not write is not ours to replace.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        Fail(path, errno);

    const std::string target = FollowLinks(path);
    TemporaryFile temporary(target);
    if (temporary.CreationError() != 0) {
        if (exists)
            throw Exception("Couldn't make a temporary file beside " + path + ": " +
                            std::strerror(temporary.CreationError()));
        return WriteNewFileInPlace(path, target, bytes);
    }
    int error = temporary.Fill(bytes, exists ? &existing : nullptr);
    if (error == 0)
        error = temporary.RenameTo(target);
    if (error != 0)
        Fail(path, error);
    SyncFolderOf(target);
}

}  // namespace vintrel
