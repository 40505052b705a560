#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "generator/unit_generator.h"
#include "platform/atomic_write.h"

namespace vintrel::cli {

namespace {

// The unit compiles as it is; these notes say where it differs from the DLL's names.
void ReportNaming(const Workspace& workspace, const UnitNaming& naming)
{
    if (naming.unit != workspace.DLLName)
        PrintDiagnostic("the unit is named " + naming.unit + ", as \"" + workspace.DLLName +
                        "\" is no Pascal identifier; Free Pascal wants it saved as " + naming.unit + ".pas");
    const int renamed = naming.renamedRoutines;
    if (renamed > 0)
        PrintDiagnostic(std::to_string(renamed) + (renamed == 1 ? " identifier differs" : " identifiers differ") +
                        " from the export name; the unit gives each export name in a comment above its declaration");
}

}  // namespace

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
    UnitNaming naming;
    const std::string unit = GenerateUnit(workspace, options, &naming);
    ReportNaming(workspace, naming);

    if (output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(output, unit);
    return 0;
}

}  // namespace vintrel::cli
