#include "cli/cli_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/exception.h"
#ifdef VINTREL_HEADER
#include "header_loader/header_loader.h"
#endif
#include "reader/read_unit.h"
#include "reader/used_unit.h"
#include "table/declarations_file.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

namespace vintrel::cli {

std::string Arguments::Single(const std::string& option) const
{
    const std::vector<std::string> given = All(option);
    if (given.size() > 1)
        throw UsageError(option + " is given more than once");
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
            if (i + 1 == args.size())
                throw UsageError(arg + " needs a value");
            parsed.ordered.emplace_back(arg, args[++i]);
        } else if (flagOptions.count(arg) != 0) {
            parsed.flags.insert(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    return parsed;
}

const std::string& SingleFile(const Arguments& arguments)
{
    if (arguments.positional.size() != 1)
        throw UsageError("expected one FILE");
    return arguments.positional.front();
}

std::set<std::string> WorkspaceOptions(std::set<std::string> more)
{
    more.insert({"--read", "--decls", "--header", "-I", "-D", "--uses", "--other", "--win32-I", "--win64-I", "--win32-D",
                 "--win64-D", "--win32-header", "--win64-header"});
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
    for (std::size_t i = 0; i < index; ++i)
        if (IsMachineHeader(arguments.ordered[i].first))
            return false;
    return true;
}

#ifdef VINTREL_HEADER
HeaderOptions HeaderOptionsOf(const Arguments& arguments)
{
    HeaderOptions options{arguments.All("-I"), arguments.All("-D")};
    options.win32 = {arguments.All("--win32-I"), arguments.All("--win32-D"), arguments.Single("--win32-header")};
    options.win64 = {arguments.All("--win64-I"), arguments.All("--win64-D"), arguments.Single("--win64-header")};
    options.usedUnits = arguments.All("--uses");
    if ((!options.win32.header.empty() || !options.win64.header.empty()) && arguments.All("--header").size() > 1)
        throw UsageError("--win32-header and --win64-header replace one --header, not several");
    return options;
}
#endif

// Builds without libclang (the Windows one) know the option but refuse it.
void ApplyHeader([[maybe_unused]] Workspace& workspace, const std::string& header,
                 [[maybe_unused]] const Arguments& arguments)
{
#ifdef VINTREL_HEADER
    const HeaderOptions options = HeaderOptionsOf(arguments);
    UseUnits(workspace.Bindings, options.usedUnits);
    const HeaderModule& parser = LoadHeaderModule();
    const HeaderReport report = parser.ImportHeader(workspace, header, options);
    for (const std::string& line : parser.ReportLines(MachineHeaderPath(header, options, workspace.Machine), report))
        PrintDiagnostic(line);
#else
    throw Exception("Cannot read " + header + ": this build of vintrel-cli has no libclang to parse C headers");
#endif
}

void ReadUnitFile(Workspace& workspace, const std::string& unit)
{
    const std::string unfound = UnfoundHeadingsNotice(ReadUnit(workspace, unit, PrintDiagnostic));
    if (!unfound.empty())
        PrintDiagnostic(unit + ": " + unfound);
}

}  // namespace

Workspace PrepareWorkspace(const Arguments& arguments)
{
    Workspace workspace;
    LoadDLL(workspace, SingleFile(arguments));
    const std::string other = arguments.Single("--other");
    if (!other.empty()) {
        LoadOtherMachineDLL(workspace, other);
        for (const std::string& line : MachinePairReportLines(workspace))
            PrintDiagnostic(line);
    }
    for (std::size_t i = 0; i < arguments.ordered.size(); ++i) {
        const auto& [option, value] = arguments.ordered[i];
        if (option == "--read")
            ReadUnitFile(workspace, value);
        else if (StartsHeader(arguments, i))
            ApplyHeader(workspace, value, arguments);
    }
    const std::string decls = arguments.Single("--decls");
    if (!decls.empty())
        ApplyDeclarations(workspace.Procs, decls, PrintDiagnostic);
    return workspace;
}

namespace {

[[noreturn]] void FailToWriteStdout()
{
    throw Exception(std::string("Couldn't write to standard output: ") + std::strerror(errno));
}

}  // namespace

void WriteStdout(std::string_view bytes)
{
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
    std::fprintf(stderr, "vintrel-cli: %s\n", text.c_str());
}

}  // namespace vintrel::cli
