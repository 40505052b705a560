#include <charconv>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "scanner/dll_scanner.h"

namespace vintrel::cli {

namespace {

// Lines go out in chunks of about this size: a listing of any length needs
// no more memory than one chunk.
constexpr std::size_t ChunkSize = 1 << 16;

void AppendLine(std::string& chunk, const TExportEntry& entry)
{
    char index[8];
    char* indexEnd = std::to_chars(index, index + sizeof index, entry.Index).ptr;
    chunk.append(index, static_cast<std::size_t>(indexEnd - index));
    chunk += '\t';
    chunk += entry.Name;
    chunk += '\n';
}

}  // namespace

// The scanner's names straight to the output: the table adds nothing to a listing.
int RunExports(const std::vector<std::string>& args)
{
    const TDLLScanner scanner(SingleFile(ParseArguments(args, {}, {})));
    std::string chunk;
    chunk.reserve(2 * ChunkSize);
    for (const TExportEntry& entry : scanner.fExports) {
        AppendLine(chunk, entry);
        if (chunk.size() >= ChunkSize) {
            WriteStdout(chunk);
            chunk.clear();
        }
    }
    WriteStdout(chunk);
    return 0;
}

}  // namespace vintrel::cli
