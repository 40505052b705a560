#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vintrel {

// The three steps of a read-only view of a whole file, each an owning handle
// so that whatever was acquired is released in reverse order on any failure.
// POSIX: open/mmap (the mapping step only refuses an empty file).
// Windows: CreateFileA/CreateFileMappingA/MapViewOfFile.
// They live as members of their user, so they are neither copied nor moved.

// A regular file open for reading. Throws "Couldn't open file " + path.
class FileHandle {
public:
    explicit FileHandle(const std::string& path);
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

#ifdef _WIN32
    void* Native() const { return handle_; }
#else
    int Native() const { return fd_; }
    std::uint64_t Size() const { return size_; }
#endif

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
    std::uint64_t size_ = 0;  // learnt when the file was checked to be regular
#endif
};

// What a file of length 0 is refused with, wherever it is met.
inline constexpr const char* EmptyFileMessage = "The file is empty";

// The read-only mapping object of the whole file. Throws EmptyFileMessage
// for a file of length 0, else (on Windows) "CreateFileMapping failed".
class FileMapping {
public:
    explicit FileMapping(const FileHandle& file);
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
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
    explicit MappedView(const FileMapping& mapping);
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView();

    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The three steps together: a whole file's bytes, readable while this lives.
// Members are declared in acquisition order, so destruction releases the
// view, then the mapping, then the file.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) : file_(path), mapping_(file_), view_(mapping_) {}

    std::span<const unsigned char> Bytes() const { return {view_.Data(), view_.Size()}; }

private:
    FileHandle file_;
    FileMapping mapping_;
    MappedView view_;
};

}  // namespace vintrel
