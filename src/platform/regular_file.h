#pragma once

#include <cstdint>
#include <string>

namespace vintrel {

// A file opened for reading through the C runtime's descriptors, or why not.
struct OpenedRegularFile {
    int fd = -1;              // -1 when the file could not serve
    std::uint64_t size = 0;
    std::string failure;      // the system's reason, or "Not a regular file"
};

// Opens `path` for reading only when it names a regular file: a directory or
// a device would fail or block at the first read. A FIFO cannot stall the open.
OpenedRegularFile OpenRegularFile(const std::string& path);

// Closes a descriptor that OpenRegularFile gave.
void CloseRegularFile(int fd);

}  // namespace vintrel
