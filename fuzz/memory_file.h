#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vintrel::fuzz {

// An anonymous in-memory file with a path, so that each input reaches the
// code under test through the same open, stat and map calls as a file on disk.
// One lives for the whole fuzzing run; each input replaces its content.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void Replace(const std::uint8_t* data, std::size_t size);
    const std::string& Path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace vintrel::fuzz
