/*
 * Runs the program: main makes a vector of the command line's words, Dispatch picks the command by
 * the first and passes it the rest, and what the command returns becomes the exit code once
 * standard output is flushed. Errors travel as exceptions through Dispatch and become a message
 * and an exit code only in main: 2 with the usage text for a UsageError, 1 for any other
 * std::exception.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/cli_support.h"
#include "cli/commands.h"

namespace {

// One text serves both as the answer to --help on standard output and as the follow-up to a usage
// error on standard error. It is not derived from the option sets the commands give
// ParseArguments, so an option added there has to be described here by hand. It is written out as
// plain data, never as a format string, so a percent sign would need no doubling.
constexpr const char* Usage =
    "Usage: vintrel-cli COMMAND FILE [OPTIONS]\n"
    "Lists a Windows DLL's exported names and writes Pascal import units for it.\n"
    "\n"
    "Commands:\n"
    "  exports FILE [--all] [--json]\n"
    "                               print INDEX<TAB>NAME for every exported name\n"
    "  table FILE [--other OTHER] [--read UNIT | --header H.h]... [-I DIR]... [-D NAME[=VALUE]]...\n"
    "        [--win32-I DIR | --win64-I DIR | --win32-D NAME[=VALUE] | --win64-D NAME[=VALUE]]...\n"
    "        [--win32-header H.h] [--win64-header H.h] [--uses UNIT.pas]... [--decls DECLS] [--json]\n"
    "                               print KIND<TAB>NAME<TAB>INDEX<TAB>PARMS for every row, with --other\n"
    "                               then WIN32NAME<TAB>ORDINAL<TAB>WIN64NAME<TAB>ORDINAL\n"
    "  unit FILE [--other OTHER] [--read UNIT | --header H.h]... [-I DIR]... [-D NAME[=VALUE]]...\n"
    "       [--win32-I DIR | --win64-I DIR | --win32-D NAME[=VALUE] | --win64-D NAME[=VALUE]]...\n"
    "       [--win32-header H.h] [--win64-header H.h] [--uses UNIT.pas]... [--decls DECLS] [--loader]\n"
    "       [--index] [--stdcall] [--fpc] [--doc FORM] [-o OUT] [--save-binding FILE]\n"
    "                               write the Pascal unit to standard output or to OUT\n"
    "  build FILE [--check] [--json]\n"
    "                               write the unit the binding file FILE (.vintrel) names; when it\n"
    "                               replaces one, say what the new DLL and header changed\n"
    "  diff FILE DLL [--other OTHER] [--header H.h]... [-I DIR]... [-D NAME[=VALUE]]... [--json]\n"
    "                               say what DLL and the headers change in the unit FILE\n"
    "\n"
    "Options:\n"
    "  --all          exports: also the address-table slots no name points to (INDEX<TAB>),\n"
    "                 and <TAB>-> TARGET on every line of a forwarded export\n"
    "  --json         exports, table: one JSON document (file, machine, base, exports or rows);\n"
    "                 build, diff: the report of what changed as one JSON document;\n"
    "                 names are bytes, written as the Latin-1 characters of the same numbers\n"
    "  --other OTHER  the same library's DLL for the other Windows machine (win32 beside win64, or\n"
    "                 win64 beside win32): rows are routines matched by C name, and the unit is one\n"
    "                 for both machines, branching where their DLLs differ; stderr says what differs\n"
    "  --read UNIT    take kinds and parameter lists from a unit written earlier (repeatable)\n"
    "  --header H.h   take kinds and parameter lists from a C header for the functions the DLL\n"
    "                 exports (repeatable); --read and --header apply in command-line order\n"
    "  -I DIR         search DIR for the headers' includes (repeatable)\n"
    "  -D NAME[=VALUE] define a macro for the headers (repeatable)\n"
    "  --win32-I DIR, --win64-I DIR\n"
    "                 search DIR first in that machine's parse of the headers (repeatable)\n"
    "  --win32-D NAME[=VALUE], --win64-D NAME[=VALUE]\n"
    "                 define a macro in that machine's parse of the headers (repeatable)\n"
    "  --win32-header H.h, --win64-header H.h\n"
    "                 the header that machine's parse reads in place of --header's (an SDK's copy\n"
    "                 per machine); the i686 parse gives a 64-bit DLL alone its conventions\n"
    "  --uses UNIT.pas a unit Vintrel wrote for a base library's header: the types and constants it\n"
    "                 declares are not declared again, and the unit's interface uses it (repeatable)\n"
    "  --decls DECLS  apply lines KIND<TAB>NAME<TAB>PARMS after every --read and --header; KIND is\n"
    "                 Function, Procedure, Comment, (Ignore) or empty; empty lines and lines starting\n"
    "                 with # are skipped; NAME matches exactly, else with case ignored\n"
    "  --loader       a unit that loads the DLL at its first call instead of 'external' declarations\n"
    "  --index        add 'index' clauses to external declarations\n"
    "  --stdcall      add the stdcall directive to rows that name no calling convention\n"
    "  --fpc          add {$IFDEF FPC}{$MODE DELPHI}{$ENDIF} so the unit compiles in any Free Pascal\n"
    "                 mode (Lazarus projects default to objfpc), and still in Delphi\n"
    "  --doc FORM     how the header's comments go before their declarations: plain (// lines,\n"
    "                 the default), xml (Delphi's /// XML documentation) or none\n"
    "  -o OUT         replace OUT with the unit\n"
    "  --save-binding FILE\n"
    "                 unit: also write the binding file of this command line, for build\n"
    "  --check        build: write nothing; exit 1 naming what differs when the unit on disk\n"
    "                 is not the one FILE makes now\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

int Dispatch(const std::vector<std::string>& args)
{
    // front() and begin() + 1 below are undefined for an empty vector, so this check has to come
    // first.
    if (args.empty())
        throw vintrel::cli::UsageError("no command given");
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Answered only when it stands alone: `--help exports` falls through to the unknown command
    // error, and `exports --help` reaches RunExports, whose ParseArguments refuses it as an
    // unknown option.
    if (command == "--help" && rest.empty()) {
        vintrel::cli::WriteStdout(Usage);
        return 0;
    }
    if (command == "--version" && rest.empty()) {
        // The pieces are joined as adjacent literals, so VINTREL_VERSION has to be defined as a
        // quoted string.
        vintrel::cli::WriteStdout("vintrel-cli " VINTREL_VERSION "\n");
        return 0;
    }
    // Command names are compared exactly, case included. The result is passed on as it is, because
    // a command can fail without throwing: RunBuild returns 1 when --check finds a difference.
    if (command == "exports")
        return vintrel::cli::RunExports(rest);
    if (command == "table")
        return vintrel::cli::RunTable(rest);
    if (command == "unit")
        return vintrel::cli::RunUnit(rest);
    if (command == "build")
        return vintrel::cli::RunBuild(rest);
    if (command == "diff")
        return vintrel::cli::RunDiff(rest);
    throw vintrel::cli::UsageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Names and units are bytes: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        // Skips argv[0], so that the first word Dispatch sees is the command. The vector is built
        // inside the try block, so running out of memory here is reported as well.
        const int code = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
        // Output may still sit in stdio's buffer when the command returns, and a full disk may
        // show only now. Flushing before the return and inside the try block turns that into a
        // message and exit code 1; left to the end of the process, the failure would be lost
        // behind the command's own code.
        vintrel::cli::FlushStdout();
        return code;
    } catch (const vintrel::cli::UsageError& error) {
        // This handler has to stand before the general one: UsageError derives from
        // std::runtime_error, so the other would catch it first and give 1 without the usage text.
        vintrel::cli::PrintDiagnostic(error.what());
        // Standard error keeps the text out of output that a script may be reading or saving.
        std::fputs(Usage, stderr);
        return 2;
    } catch (const std::exception& error) {
        // The full stop is added here, so exceptions other than UsageError should carry messages
        // without one.
        vintrel::cli::PrintDiagnostic(std::string(error.what()) + ".");
        return 1;
    }
}
