#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "table/load_dll.h"

namespace vintrel::cli {

int RunExports(const std::vector<std::string>& args)
{
    Workspace workspace;
    LoadDLL(workspace, SingleFile(ParseArguments(args, {}, {})));

    const DeclarationTable& table = workspace.Procs;
    std::string listing;
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        listing += table.Cell(IndexColumn, row);
        listing += '\t';
        listing += table.Cell(NameColumn, row);
        listing += '\n';
    }
    WriteStdout(listing);
    return 0;
}

}  // namespace vintrel::cli
