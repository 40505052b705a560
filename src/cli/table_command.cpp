#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"

namespace vintrel::cli {

namespace {

// Keeps every row on one line of the listing.
void AppendEscaped(std::string& out, const std::string& cell)
{
    for (const char c : cell) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
}

}  // namespace

int RunTable(const std::vector<std::string>& args)
{
    const Workspace workspace = PrepareWorkspace(ParseArguments(args, WorkspaceOptions({}), {}));

    std::string listing;
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        for (int col = 0; col < ColumnCount; ++col) {
            AppendEscaped(listing, workspace.Procs.Cell(col, row));
            listing += col + 1 < ColumnCount ? '\t' : '\n';
        }
    }
    WriteStdout(listing);
    return 0;
}

}  // namespace vintrel::cli
