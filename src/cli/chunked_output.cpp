#include "cli/chunked_output.h"

#include "cli/cli_support.h"

namespace vintrel::cli {

void ChunkedOutput::Flush()
{
    WriteStdout(chunk_);
    chunk_.clear();
}

}  // namespace vintrel::cli
