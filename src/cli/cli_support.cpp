/*
 * Turns command-line words into a Binding and then a Workspace, and holds the output functions the
 * commands share. ParseArguments sorts the words into operands, options with values and flags;
 * BindingFromArguments builds a Binding from them; PrepareWorkspace hands it to MakeWorkspace with
 * the callbacks that import a header and print a notice. Wrong words are thrown as UsageError and
 * failed writes as Exception, so callers need no error codes.
 */
#include "cli/cli_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "binding/binding_workspace.h"
#include "core/exception.h"
#ifdef VINTREL_HEADER
#include "header_loader/header_loader.h"
#endif

namespace vintrel::cli {

std::string Arguments::Single(const std::string& option) const
{
    const std::vector<std::string> given = All(option);
    if (given.size() > 1)
        throw UsageError(option + " is given more than once");
    // An option given with an empty value cannot be told from one not given: both come back as an
    // empty string.
    return given.empty() ? std::string() : given.front();
}

std::vector<std::string> Arguments::All(const std::string& option) const
{
    std::vector<std::string> given;
    for (const auto& [name, value] : ordered)
        if (name == option)
            given.push_back(value);
    return given;
}

Arguments ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flagOptions)
{
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (valueOptions.count(arg) != 0) {
            // The next word is taken as the value whatever it looks like, so `--decls --json`
            // gives --decls the value `--json`. Only the end of the line counts as a missing
            // value.
            if (i + 1 == args.size())
                throw UsageError(arg + " needs a value");
            parsed.ordered.emplace_back(arg, args[++i]);
        } else if (flagOptions.count(arg) != 0) {
            parsed.flags.insert(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else {
            // A lone `-` and an empty word land here too, since an option needs at least two
            // characters.
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

// The reference points into `arguments`, which has to outlive it.
const std::string& SingleFile(const Arguments& arguments)
{
    if (arguments.positional.size() != 1)
        throw UsageError("expected one FILE");
    return arguments.positional.front();
}

std::set<std::string> WorkspaceOptions(std::set<std::string> more)
{
    more.insert({"--read", "--decls", "--header", "-I", "-D", "--uses", "--other", "--win32-I", "--win64-I", "--win32-D",
                 "--win64-D", "--win32-header", "--win64-header", "--uses"});
    return more;
}

namespace {

bool IsMachineHeader(const std::string& option)
{
    return option == "--win32-header" || option == "--win64-header";
}

// A machine's header replaces the one --header for that machine's parse;
// without --header the machines' headers are read where the first stands.
bool StartsHeader(const Arguments& arguments, std::size_t index)
{
    const std::string& option = arguments.ordered[index].first;
    const bool common = !arguments.All("--header").empty();
    if (option == "--header")
        return true;
    if (common || !IsMachineHeader(option))
        return false;
    // With `--win64-header a.h --win32-header b.h` and no --header, index 0 gives true and index 1
    // false: the pair makes one source, not two, and MachineOf still records both paths.
    for (std::size_t i = 0; i < index; ++i)
        if (IsMachineHeader(arguments.ordered[i].first))
            return false;
    return true;
}

MachineBinding MachineOf(const Arguments& arguments, const std::string& machine)
{
    // Single makes a second header for the same machine a usage error, while the -I and -D lists
    // keep every value in command-line order.
    return {arguments.All("--" + machine + "-I"), arguments.All("--" + machine + "-D"),
            arguments.Single("--" + machine + "-header"), {}};
}

void ImportHeaderFile([[maybe_unused]] Workspace& workspace, const std::string& header,
                      [[maybe_unused]] const Binding& binding)
{
#ifdef VINTREL_HEADER
    HeaderOptions options{binding.include, binding.defines};
    options.win32 = {binding.win32.include, binding.win32.defines, binding.win32.header};
    options.win64 = {binding.win64.include, binding.win64.defines, binding.win64.header};
    const HeaderModule& parser = LoadHeaderModule();
    const HeaderReport report = parser.ImportHeader(workspace, header, options);
    // A machine's own header may have been parsed in place of `header`, so the report lines get
    // the path MachineHeaderPath gives for this workspace's machine.
    for (const std::string& line : parser.ReportLines(MachineHeaderPath(header, options, workspace.Machine), report))
        PrintDiagnostic(line);
#else
    // Builds without libclang (the Windows one) know the option but refuse it.
    throw Exception("Cannot read " + header + ": this build of vintrel-cli has no libclang to parse C headers");
#endif
}

}  // namespace

Binding BindingFromArguments(const Arguments& arguments)
{
    Binding binding;
    binding.dll = SingleFile(arguments);
    binding.other = arguments.Single("--other");
    for (std::size_t i = 0; i < arguments.ordered.size(); ++i) {
        const auto& [option, value] = arguments.ordered[i];
        // Units and headers share one list, so `--header a.h --read b.pas` keeps a.h first. The
        // flag stored with each is true for a header.
        if (option == "--read" || StartsHeader(arguments, i))
            binding.sources.push_back({option != "--read", value});
    }
    binding.include = arguments.All("-I");
    binding.defines = arguments.All("-D");
    binding.win32 = MachineOf(arguments, "win32");
    binding.win64 = MachineOf(arguments, "win64");
    // A machine's header stands in for one common header; with two of those nothing would say
    // which it replaces. None or one passes.
    const bool machineHeader = !binding.win32.header.empty() || !binding.win64.header.empty();
    if (machineHeader && arguments.All("--header").size() > 1)
        throw UsageError("--win32-header and --win64-header replace one --header, not several");
    binding.uses = arguments.All("--uses");
    binding.decls = arguments.Single("--decls");
    return binding;
}

Workspace PrepareWorkspace(const Binding& binding, const std::vector<std::string>& goneRoutines)
{
    return MakeWorkspace(binding, ImportHeaderFile, PrintDiagnostic, goneRoutines);
}

Workspace PrepareWorkspace(const Arguments& arguments)
{
    return PrepareWorkspace(BindingFromArguments(arguments));
}

namespace {

[[noreturn]] void FailToWriteStdout()
{
    // errno still holds the failed call's reason here, so nothing that may change it should run in
    // between.
    throw Exception(std::string("Couldn't write to standard output: ") + std::strerror(errno));
}

}  // namespace

void WriteStdout(std::string_view bytes)
{
    // A full count may only mean that stdio has buffered the bytes; the error can then first show
    // in FlushStdout. Empty `bytes` pass, as 0 equals 0.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        FailToWriteStdout();
}

void FlushStdout()
{
    if (std::fflush(stdout) != 0)
        FailToWriteStdout();
}

void PrintDiagnostic(const std::string& text)
{
    // The text is an argument and not the format, so a percent sign in a path prints as it stands.
    std::fprintf(stderr, "vintrel-cli: %s\n", text.c_str());
}

}  // namespace vintrel::cli
