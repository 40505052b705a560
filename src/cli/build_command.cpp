#include <filesystem>
#include <string>

#include "binding/binding_file.h"
#include "binding/unit_difference.h"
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
    const Arguments arguments = ParseArguments(args, {}, {"--check"});
    const std::string& file = SingleFile(arguments);
    const Binding binding = ReadBindingFile(file);
    const Workspace workspace = PrepareWorkspace(binding);
    UnitNotes notes;
    const std::string unit = GenerateUnit(workspace, binding.options, &notes);
    ReportNotes(workspace, notes);
    if (arguments.Has("--check"))
        return CheckUnit(file, binding.output, unit);
    if (binding.output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(binding.output, unit);
    return 0;
}

}  // namespace vintrel::cli
