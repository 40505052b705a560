/*
 * Generates a Pascal unit from the prepared workspace and writes it to a file or to standard
 * output. The options are turned into UnitOptions, GenerateUnit returns the whole text and fills
 * the notes, and ReportNotes prints those notes before the unit itself is written.
 */
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "generator/unit_generator.h"
#include "pascal_types/unknown_types.h"
#include "platform/atomic_write.h"

namespace vintrel::cli {

namespace {

// These notes say where the unit differs from the DLL's names, where a loader
// unit imports a routine at the program's start, and which types keep it
// from compiling.
void ReportNotes(const Workspace& workspace, const UnitNotes& notes)
{
    if (notes.unit != workspace.DLLName)
        PrintDiagnostic("the unit is named " + notes.unit + ", as \"" + workspace.DLLName +
                        "\" is no Pascal identifier; Free Pascal wants it saved as " + notes.unit + ".pas");
    const int renamed = notes.renamedRoutines;
    if (renamed > 0)
        PrintDiagnostic(std::to_string(renamed) + (renamed == 1 ? " identifier differs" : " identifiers differ") +
                        " from the export name; the unit gives each export name in a comment above its declaration");
    const std::string importedAtStart = ImportedAtStartNote(notes);
    if (!importedAtStart.empty())
        PrintDiagnostic(importedAtStart);
    if (const std::string leftOut = MacroRoutinesLeftOutNote(notes); !leftOut.empty())
        PrintDiagnostic(leftOut);
    if (const std::string unknown = UnknownTypesNote(notes.unknownTypes); !unknown.empty())
        PrintDiagnostic(unknown);
}

}  // namespace

int RunUnit(const std::vector<std::string>& args)
{
    const Arguments arguments =
        ParseArguments(args, WorkspaceOptions({"-o"}), {"--loader", "--index", "--stdcall", "--fpc"});
    const std::string output = arguments.Single("-o");
    const Workspace workspace = PrepareWorkspace(arguments);

    UnitOptions options;
    // External declarations are the default, so this flag is the reverse of --loader. ImportClause
    // reads UseIndex only together with UseExternal, so --index adds no index clause there under
    // --loader.
    options.UseExternal = !arguments.Has("--loader");
    options.UseIndex = arguments.Has("--index");
    // Rows whose parameter text already ends with a calling convention keep it; see
    // TakesStdCallOption.
    options.UseStdCall = arguments.Has("--stdcall");
    options.UseFpcMode = arguments.Has("--fpc");
    UnitNotes notes;
    // Has to run before ReportNotes, which reads what is filled in here. The text is complete
    // before any output begins, so an exception during generation leaves an existing output file
    // as it was.
    const std::string unit = GenerateUnit(workspace, options, &notes);
    ReportNotes(workspace, notes);

    if (output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(output, unit);
    return 0;
}

}  // namespace vintrel::cli
