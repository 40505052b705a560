/*
 * Holds one memfd open and names it by its /proc/self/fd path, which stays the same while the
 * content behind it is replaced.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include "check.h"

namespace vintrel::fuzz {

MemoryFile::MemoryFile() : fd_(::memfd_create("vintrel-fuzz-input", MFD_CLOEXEC))
{
    if (fd_ < 0)
        Fail("memfd_create failed");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile()
{
    ::close(fd_);
}

void MemoryFile::Replace(const std::uint8_t* data, std::size_t size)
{
    // Emptied first, or a shorter input would keep the tail of a longer one before it.
    if (::ftruncate(fd_, 0) != 0)
        Fail("the input file could not be emptied");
    for (std::size_t written = 0; written < size;) {
        // pwrite may take fewer bytes than asked, hence the loop.
        const ssize_t n = ::pwrite(fd_, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0)
            Fail("the input could not be written to the input file");
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace vintrel::fuzz
