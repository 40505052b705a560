#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "table/workspace.h"

namespace vintrel::cli {

// Wrong words on the command line: the usage text follows, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::vector<std::string> positional;
    // Every option with a value, in command-line order: --read UNIT, -o OUT ...
    std::vector<std::pair<std::string, std::string>> ordered;
    std::set<std::string> flags;  // --loader ...

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    // The one value of an option given at most once, or empty.
    std::string Single(const std::string& option) const;
    std::vector<std::string> All(const std::string& option) const;
};

Arguments ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flagOptions);

// The one FILE operand of a command.
const std::string& SingleFile(const Arguments& arguments);

// The options with a value that PrepareWorkspace reads, and `more`.
std::set<std::string> WorkspaceOptions(std::set<std::string> more);

// The binding a command line's DLL, --other, --read, --header, -I, -D and
// --decls give (the unit's options and output are the command's own).
Binding BindingFromArguments(const Arguments& arguments);

// Opens the DLL as the window's Open does, then reads each --read unit and
// --header in command-line order and applies --decls, then the binding's
// own choices. Notices, reports and warnings go to standard error.
// Routines in `goneRoutines` may be named by the binding though no export is (see MakeWorkspace).
Workspace PrepareWorkspace(const Binding& binding, const std::vector<std::string>& goneRoutines = {});
Workspace PrepareWorkspace(const Arguments& arguments);

// Every byte of a command's output goes through these two: a failed write or
// flush throws vintrel::Exception, so a full disk or a closed pipe is an
// error and never a silently short output.
void WriteStdout(std::string_view bytes);
void FlushStdout();

void PrintDiagnostic(const std::string& text);  // "vintrel-cli: " + text + LF on stderr

}  // namespace vintrel::cli
