#pragma once

#include <string>
#include <vector>

#include "binding/parameter_modes.h"
#include "generator/unit_options.h"

namespace vintrel {

// Where a value stood in a binding file, for messages: its line and its key
// ("win64.dll", "routines.deflate.kind"). Line 0 for a binding not read from a file.
struct BindingPlace {
    int line = 0;
    std::string key;
};

// The header inputs only one machine's parse sees.
struct MachineBinding {
    std::vector<std::string> include;  // searched before the common folders
    std::vector<std::string> defines;  // NAME or NAME=VALUE
    std::string header;                // in place of the one common header, for this machine's parse
    BindingPlace headerPlace;
};

// The user's choices for one export, found by its name as --decls finds it.
// Only the texts given replace what the DLL, the units read and the headers give.
struct RoutineBinding {
    std::string exportName;
    BindingPlace place;
    bool hasKind = false;
    std::string kind;   // Function, Procedure, Comment or (Ignore)
    bool hasParms = false;
    std::string parms;  // the whole parameter text, from "(" to the directives
    // Applied in order to the text, after `parms`.
    struct Parameter {
        ParameterMode mode;
        BindingPlace place;
    };
    std::vector<Parameter> parameters;
    std::string pascalName;  // the identifier the unit declares it under; empty: the one made from its name
};

// A unit read (--read) or a header (--header), applied in their order.
struct UnitSource {
    bool header = false;
    std::string path;
};

// Everything a unit is made from: the recorded equivalent of a `vintrel-cli
// unit` command line and of the window's work, with the user's overrides.
// Paths are as the program opens them (a file's relative paths already
// joined to the file's folder).
struct Binding {
    std::string file;    // the binding file read, for messages; empty for a command line
    std::string unit;    // the unit's name; empty: the one the DLL's file name gives
    std::string output;  // the unit's file; empty: standard output
    UnitOptions options;
    std::string dll;    // the DLL opened first, as vintrel-cli unit's FILE
    std::string other;  // the other machine's DLL beside it, as --other
    BindingPlace dllPlace;
    BindingPlace otherPlace;
    // The machine of `dll` ("win32" or "win64"): given by the file, or known
    // once the DLL is open. The other machine's DLL is `other`.
    std::string first;
    MachineBinding win32;
    MachineBinding win64;
    std::vector<UnitSource> sources;
    std::vector<std::string> include;  // as -I
    std::vector<std::string> defines;  // as -D
    std::vector<std::string> uses;     // Pascal units whose types the headers' types may name
    BindingPlace usesPlace;
    std::string doc;  // how the headers' comments are written; empty: the default
    std::string decls;  // a declarations list applied after the headers, as --decls
    std::vector<std::string> allow;  // name patterns (* and ?) of the exports written; empty: all
    std::vector<std::string> block;  // name patterns of the exports left out
    // The same by the file name of the header that declares the routine.
    std::vector<std::string> allowHeaders;
    std::vector<std::string> blockHeaders;
    std::vector<RoutineBinding> routines;
};

}  // namespace vintrel
