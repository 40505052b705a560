#include "cli/chunked_output.h"

#include <algorithm>

#include "cli/cli_support.h"

namespace vintrel::cli {

void ChunkedOutput::WriteOut()
{
    WriteStdout(std::string_view(buffer_.data(), used_));
    used_ = 0;
}

// A text longer than the room left fills the buffer piece by piece.
void ChunkedOutput::AppendPieces(std::string_view text)
{
    while (!text.empty()) {
        if (used_ == ChunkSize)
            WriteOut();
        const std::size_t piece = std::min(text.size(), ChunkSize - used_);
        std::memcpy(buffer_.data() + used_, text.data(), piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

}  // namespace vintrel::cli
