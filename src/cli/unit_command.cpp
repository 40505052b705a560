#include <optional>
#include <string>

#include "binding/binding_file.h"
#include "binding/binding_workspace.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/unit_notes.h"
#include "generator/unit_generator.h"
#include "platform/atomic_write.h"
#include "table/doc_comment.h"

namespace vintrel::cli {

int RunUnit(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, WorkspaceOptions({"-o", "--save-binding", "--doc"}),
                                               {"--loader", "--index", "--stdcall", "--fpc"});
    Binding binding = BindingFromArguments(arguments);
    binding.output = arguments.Single("-o");
    binding.options.UseExternal = !arguments.Has("--loader");
    binding.options.UseIndex = arguments.Has("--index");
    binding.options.UseStdCall = arguments.Has("--stdcall");
    binding.options.UseFpcMode = arguments.Has("--fpc");
    binding.doc = arguments.Single("--doc");
    const std::optional<DocForm> doc = DocFormNamed(binding.doc);
    if (!doc)
        throw UsageError("--doc takes plain, xml or none, not " + binding.doc);
    binding.options.Doc = *doc;
    const std::string bindingFile = arguments.Single("--save-binding");
    const Workspace workspace = PrepareWorkspace(binding);

    UnitNotes notes;
    const std::string unit = GenerateUnit(workspace, binding.options, &notes);
    ReportNotes(workspace, notes);
    std::string bindingText;
    if (!bindingFile.empty()) {
        binding.first = OpenedMachineKey(workspace);
        bindingText = BindingFileText(binding, bindingFile);
    }

    if (binding.output.empty())
        WriteStdout(unit);
    else
        WriteFileAtomically(binding.output, unit);
    if (!bindingFile.empty())
        WriteFileAtomically(bindingFile, bindingText);
    return 0;
}

}  // namespace vintrel::cli
