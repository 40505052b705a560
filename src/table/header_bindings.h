#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace vintrel {

// One declaration of a unit's Const or Type section: its Pascal lines
// (without line ends), and the name it declares, empty for directives.
struct PascalDeclaration {
    std::string name;
    std::vector<std::string> lines;
};

// What C headers declare besides their functions (records, procedural types,
// enumerations, constants), translated by the header module for the open
// DLL's machine and written by the generator before the routines. Empty
// until a header is read, so a unit without one is what it always was.
struct HeaderBindings {
    std::vector<PascalDeclaration> constants;
    std::vector<PascalDeclaration> types;
    // The `Windows` unit's types the unit uses in place of declared copies,
    // by their Pascal names: the interface then uses Windows.
    std::vector<std::string> windowsTypes;
    // Records laid out for the parsed machine alone (pointer-sized fields),
    // which a unit for one machine must not let the other machine compile.
    bool oneMachineLayouts = false;
    // In a unit for both machines, by name, the win32 lines of each type
    // declared otherwise for win64 (whose lines the type's declaration holds).
    std::unordered_map<std::string, std::vector<std::string>> win32Types;

    bool Empty() const { return constants.empty() && types.empty() && windowsTypes.empty(); }
};

}  // namespace vintrel
