#pragma once

#include <cstddef>
#include <string>

namespace vintrel::cli {

// Standard output gathered in chunks: a listing of any length needs no more
// memory than one chunk, and each chunk is one write.
class ChunkedOutput {
public:
    static constexpr std::size_t ChunkSize = 1 << 16;

    ChunkedOutput() { chunk_.reserve(2 * ChunkSize); }

    // The chunk being filled; append to it, then call EndRecord.
    std::string& Chunk() { return chunk_; }
    // Writes the chunk out once it is full; records stay whole within a chunk.
    void EndRecord()
    {
        if (chunk_.size() >= ChunkSize)
            Flush();
    }
    // Writes what is left; call once, at the end.
    void Flush();

private:
    std::string chunk_;
};

}  // namespace vintrel::cli
