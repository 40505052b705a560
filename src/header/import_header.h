#pragma once

#include <string>
#include <vector>

#include "header/binding_selection.h"
#include "header/header_parser.h"
#include "header/machine_merge.h"
#include "table/workspace.h"

namespace vintrel {

// What a header did to the table, for the user.
struct HeaderReport {
    int filled = 0;
    // Rows whose name the header declares as a function, filled or not.
    int declared = 0;
    std::vector<std::string> notDeclared;   // exported names the header does not declare
    // Functions the user's headers declare (not only clang's or mingw-w64's)
    // that no row exports.
    std::vector<std::string> notExported;
    std::vector<std::string> mismatches;    // "NAME: reason" for decorations the header contradicts
    std::vector<std::string> leftForUser;   // "NAME: reason" for functions with no sound declaration
    // Filled 32-bit routines that return a record of 5 to 8 bytes: C and Free
    // Pascal return it in EDX:EAX, Delphi through a hidden pointer.
    std::vector<std::string> delphiCare;
    std::vector<std::string> leftForErrors; // "NAME: first error" for declarations with compiler errors
    std::vector<std::string> errors;        // the compiler's errors in the header
    BindingCounts written;                  // what went into the unit's Const and Type sections
    std::vector<std::string> macroRoutines;        // the routines made from macros, by their Pascal names
    std::vector<std::string> macrosWithArguments;  // the other function-like macros
    std::vector<std::string> macrosWithoutValue;
    // For a workspace with the other machine's DLL open beside the first.
    bool bothMachines = false;
    MachineDifferences differences;
};

// Fills the kind and parameter text of every row of the workspace's table
// whose exported name matches a function the header declares, parsed for the
// DLL's machine, with the calling conventions of its i686 parse; other rows
// stay as they are. With the other machine's DLL open too, the types differing
// between the machines' parses are declared for each. The types and constants the
// unit needs go into the workspace's bindings.
HeaderReport ImportHeader(Workspace& workspace, const std::string& headerPath, const HeaderOptions& options);

// The report as lines of text, without line ends.
std::vector<std::string> ReportLines(const std::string& headerPath, const HeaderReport& report);

}  // namespace vintrel
