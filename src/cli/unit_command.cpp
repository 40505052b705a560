#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "generator/unit_generator.h"
#include "platform/atomic_write.h"

namespace vintrel::cli {

int RunUnit(const std::vector<std::string>& args)
{
    const Arguments arguments =
        ParseArguments(args, WorkspaceOptions({"-o"}), {"--loader", "--index", "--stdcall"});
    const std::string output = arguments.Single("-o");
    const Workspace workspace = PrepareWorkspace(arguments);

    UnitOptions options;
    options.UseExternal = !arguments.Has("--loader");
    options.UseIndex = arguments.Has("--index");
    options.UseStdCall = arguments.Has("--stdcall");
    const std::string unit = GenerateUnit(workspace, options);

    if (output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(output, unit);
    return 0;
}

}  // namespace vintrel::cli
