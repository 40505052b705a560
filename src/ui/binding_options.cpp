/*
 * Translates between a binding's fields and the header reader's options, and builds the function
 * that imports a binding's header with them. The two directions must cover the same fields, or an
 * option would be lost on its way through the dialog.
 */
#include "ui/binding_options.h"

#include "header_loader/header_loader.h"

namespace vintrel::ui {

namespace {

const char* DocFormName(DocForm form)
{
    switch (form) {
    case DocForm::Xml: return "xml";
    case DocForm::None: return "none";
    case DocForm::Plain: break;
    }
    return "";  // the default: left out of the file
}

MachineHeaderOptions MachineOptionsOf(const MachineBinding& machine)
{
    return {machine.include, machine.defines, machine.header};
}

MachineBinding MachineBindingOf(const MachineHeaderOptions& machine)
{
    // The fourth member has no counterpart in the options and starts empty, so putting options
    // into a binding clears what it held there.
    return {machine.includeDirs, machine.defines, machine.header, {}};
}

}  // namespace

HeaderOptions HeaderOptionsOfBinding(const Binding& binding)
{
    HeaderOptions options;
    options.includeDirs = binding.include;
    options.defines = binding.defines;
    options.win32 = MachineOptionsOf(binding.win32);
    options.win64 = MachineOptionsOf(binding.win64);
    options.usedUnits = binding.uses;
    options.doc = binding.options.Doc;
    return options;
}

void PutHeaderOptions(Binding& binding, const HeaderOptions& options)
{
    binding.include = options.includeDirs;
    binding.defines = options.defines;
    binding.win32 = MachineBindingOf(options.win32);
    binding.win64 = MachineBindingOf(options.win64);
    binding.uses = options.usedUnits;
    // The doc form is held twice, as a value and as the file's word. Both are set together,
    // because HeaderOptionsOfBinding reads only the value.
    binding.options.Doc = options.doc;
    binding.doc = DocFormName(options.doc);
}

HeaderImport WindowHeaderImport(std::vector<std::string>& reportLines)
{
    // The list is captured by reference and must outlive the returned function. Each call appends,
    // so the lines of several headers gather in it.
    return [&reportLines](Workspace& workspace, const std::string& header, const Binding& binding) {
        const HeaderOptions options = HeaderOptionsOfBinding(binding);
        const HeaderModule& parser = LoadHeaderModule();
        const HeaderReport report = parser.ImportHeader(workspace, header, options);
        for (std::string& line : parser.ReportLines(MachineHeaderPath(header, options, workspace.Machine), report))
            reportLines.push_back(std::move(line));
    };
}

}  // namespace vintrel::ui
