#include "platform/mapped_file.h"

#include <sys/mman.h>

#include <limits>

#include "core/exception.h"
#include "platform/regular_file.h"

namespace vintrel {

namespace {

OpenedRegularFile OpenOrThrow(const std::string& path)
{
    OpenedRegularFile opened = OpenRegularFile(path);
    if (opened.fd < 0)
        throw Exception("Couldn't open file " + path);
    return opened;
}

}  // namespace

FileHandle::FileHandle(const std::string& path)
{
    const OpenedRegularFile opened = OpenOrThrow(path);
    fd_ = opened.fd;
    size_ = opened.size;
}

FileHandle::~FileHandle()
{
    CloseRegularFile(fd_);
}

// POSIX has no mapping object: the size is the one the open learnt. An empty
// file cannot be mapped (on Windows either), and is said to be empty.
FileMapping::FileMapping(const FileHandle& file) : fd_(file.Native()), size_(file.Size())
{
    if (size_ == 0)
        throw Exception(EmptyFileMessage);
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

MappedView::~MappedView()
{
    ::munmap(const_cast<unsigned char*>(data_), size_);
}

}  // namespace vintrel
