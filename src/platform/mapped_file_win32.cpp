#include "platform/mapped_file.h"

#include <windows.h>

#include <limits>

#include "core/exception.h"

namespace vintrel {

namespace {

// Others may read the file while we hold it, but nobody may write it.
HANDLE OpenDiskFile(const std::string& path)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw Exception("Couldn't open file " + path);
    // A pipe or a console opens as well; only a disk file can be mapped.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        throw Exception("Couldn't open file " + path);
    }
    return file;
}

}  // namespace

FileHandle::FileHandle(const std::string& path) : handle_(OpenDiskFile(path)) {}

FileHandle::~FileHandle()
{
    ::CloseHandle(handle_);
}

FileMapping::FileMapping(const FileHandle& file)
{
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file.Native(), &length))
        throw Exception("CreateFileMapping failed");
    // Said in words, as on Linux, rather than as the mapping's failure.
    if (length.QuadPart == 0)
        throw Exception(EmptyFileMessage);
    // Maximum size 0: the mapping covers the whole file, and fails when it is empty.
    handle_ = ::CreateFileMappingA(file.Native(), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (handle_ == nullptr)
        throw Exception("CreateFileMapping failed");
    size_ = static_cast<std::uint64_t>(length.QuadPart);
}

FileMapping::~FileMapping()
{
    ::CloseHandle(handle_);
}

MappedView::MappedView(const FileMapping& mapping)
{
    if (mapping.size_ > std::numeric_limits<std::size_t>::max())
        throw Exception("MapViewOfFile failed");
    void* data = ::MapViewOfFile(mapping.handle_, FILE_MAP_READ, 0, 0, 0);
    if (data == nullptr)
        throw Exception("MapViewOfFile failed");
    data_ = static_cast<const unsigned char*>(data);
    size_ = static_cast<std::size_t>(mapping.size_);
}

MappedView::~MappedView()
{
    ::UnmapViewOfFile(data_);
}

}  // namespace vintrel
