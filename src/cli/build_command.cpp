#include <filesystem>
#include <optional>
#include <string>

#include "binding/binding_file.h"
#include "binding/change_report.h"
#include "binding/unit_difference.h"
#include "cli/change_output.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/unit_notes.h"
#include "core/exception.h"
#include "generator/unit_generator.h"
#include "platform/atomic_write.h"
#include "platform/read_file.h"

namespace vintrel::cli {

namespace {

// For a project's CI: 0 when the unit on disk is the one the file makes now,
// else 1 with what differs on standard error.
int CheckUnit(const std::string& file, const std::string& output, const std::string& unit)
{
    if (output.empty())
        throw Exception(file + " names no output file to check");
    if (!std::filesystem::exists(output)) {
        PrintDiagnostic(output + " does not exist; " + file + " makes it");
        return 1;
    }
    const std::vector<std::string> differences = UnitDifferenceLines(ReadWholeFile(output), unit);
    if (differences.empty())
        return 0;
    PrintDiagnostic(output + " is not the unit " + file + " makes now:");
    for (const std::string& line : differences)
        PrintDiagnostic(line);
    return 1;
}

}  // namespace

int RunBuild(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, {}, {"--check", "--json"});
    const std::string& file = SingleFile(arguments);
    const Binding binding = ReadBindingFile(file);
    // The unit it replaces, read first: its routines that no export is now
    // make the file's choices for them stale, not wrong.
    std::optional<OldUnit> old;
    if (!binding.output.empty() && std::filesystem::exists(binding.output))
        old = ReadOldUnit(binding.output, binding);
    const Workspace workspace =
        PrepareWorkspace(binding, old ? old->read.unfound : std::vector<std::string>());
    UnitNotes notes;
    const std::string unit = GenerateUnit(workspace, binding.options, &notes);
    ReportNotes(workspace, notes);
    if (old)
        PrintChangeReport(CompareWithOldUnit(*old, workspace, binding), arguments.Has("--json"));
    if (arguments.Has("--check"))
        return CheckUnit(file, binding.output, unit);
    if (binding.output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(binding.output, unit);
    return 0;
}

// Without a binding file: the unit on disk against the DLLs and headers of a
// command line.
int RunDiff(const std::vector<std::string>& args)
{
    Arguments arguments = ParseArguments(args, WorkspaceOptions({}), {"--json"});
    if (arguments.positional.size() != 2)
        throw UsageError("expected OLD.pas and DLL");
    const std::string oldUnit = arguments.positional.front();
    arguments.positional.erase(arguments.positional.begin());
    const Binding binding = BindingFromArguments(arguments);
    const OldUnit old = ReadOldUnit(oldUnit, binding);
    const Workspace workspace = PrepareWorkspace(binding);
    PrintChangeReport(CompareWithOldUnit(old, workspace, binding), arguments.Has("--json"));
    return 0;
}

}  // namespace vintrel::cli
