/*
 * Mounts a size-limited tmpfs over a folder for the lifetime of one object: the constructor first
 * gives the process private mounts, then mounts, and the destructor detaches. The constructor
 * keeps a failure as text instead of throwing; MakeReadOnly throws.
 */
#include "small_tmpfs.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vintrel::test {

namespace {

// Gives "" once this process has mounts of its own, or why not.
std::string PrivateMounts()
{
    // A static, so unshare runs once per process and later objects share its outcome, even a
    // failure.
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace of its own: ") + std::strerror(errno);
        // A new namespace inherits shared propagation, so without this step mounts could still
        // reach the outside.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts stay shared: ") + std::strerror(errno);
        return std::string();
    }();
    return failure;
}

}  // namespace

SmallTmpfs::SmallTmpfs(const std::string& folder, std::size_t bytes) : folder_(folder), failure_(PrivateMounts())
{
    if (!failure_.empty())
        return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("vintrel-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        failure_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallTmpfs::~SmallTmpfs()
{
    // MNT_DETACH unmounts even while files in it are still open.
    if (Mounted())
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallTmpfs::MakeReadOnly()
{
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        throw std::runtime_error(std::string("cannot make the tmpfs read-only: ") + std::strerror(errno));
}

}  // namespace vintrel::test
