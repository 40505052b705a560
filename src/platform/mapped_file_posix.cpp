#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include "core/exception.h"

namespace vintrel {

namespace {

// Opens non-blocking so that a FIFO without a writer cannot hang us before
// we get to see that it is no regular file.
int OpenRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Exception("Couldn't open file " + path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Exception("Couldn't open file " + path);
    }
    return fd;
}

}  // namespace

FileHandle::FileHandle(const std::string& path) : fd_(OpenRegularFile(path)) {}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    std::swap(fd_, other.fd_);
    return *this;
}

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// POSIX has no mapping object: this step only learns the size, and refuses
// an empty file as CreateFileMapping does.
FileMapping::FileMapping(const FileHandle& file) : fd_(file.Native())
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || info.st_size <= 0)
        throw Exception("CreateFileMapping failed");
    size_ = static_cast<std::uint64_t>(info.st_size);
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0))
{
}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(size_, other.size_);
    return *this;
}

FileMapping::~FileMapping() = default;

MappedView::MappedView(const FileMapping& mapping)
{
    if (mapping.size_ > std::numeric_limits<std::size_t>::max())
        throw Exception("MapViewOfFile failed");
    const auto size = static_cast<std::size_t>(mapping.size_);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, mapping.fd_, 0);
    if (data == MAP_FAILED)
        throw Exception("MapViewOfFile failed");
    data_ = static_cast<const unsigned char*>(data);
    size_ = size;
}

MappedView::MappedView(MappedView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedView& MappedView::operator=(MappedView&& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

MappedView::~MappedView()
{
    if (data_ != nullptr)
        ::munmap(const_cast<unsigned char*>(data_), size_);
}

}  // namespace vintrel
