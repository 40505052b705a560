#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vintrel {

// The three steps of a read-only view of a whole file, each an owning handle
// so that whatever was acquired is released in reverse order on any failure.
// POSIX: open/fstat/mmap. Windows: CreateFileA/CreateFileMappingA/MapViewOfFile.

// A regular file open for reading. Throws "Couldn't open file " + path.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(const std::string& path);
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

#ifdef _WIN32
    void* Native() const { return handle_; }
#else
    int Native() const { return fd_; }
#endif

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// The read-only mapping object of the whole file. Throws
// "CreateFileMapping failed", also for a file of length 0.
class FileMapping {
public:
    FileMapping() = default;
    explicit FileMapping(const FileHandle& file);
    FileMapping(FileMapping&& other) noexcept;
    FileMapping& operator=(FileMapping&& other) noexcept;
    ~FileMapping();

    std::uint64_t Size() const { return size_; }

private:
    friend class MappedView;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;  // borrowed from the FileHandle
#endif
    std::uint64_t size_ = 0;
};

// The view of the whole file. Throws "MapViewOfFile failed".
class MappedView {
public:
    MappedView() = default;
    explicit MappedView(const FileMapping& mapping);
    MappedView(MappedView&& other) noexcept;
    MappedView& operator=(MappedView&& other) noexcept;
    ~MappedView();

    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace vintrel
