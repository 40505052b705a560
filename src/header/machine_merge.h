#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "header/header_parser.h"
#include "table/header_bindings.h"
#include "table/machine_pair.h"

namespace vintrel {

// Gives the functions and callback types of a parse for another machine the
// calling conventions of the i686 parse of the same header: mingw-w64 drops
// __stdcall on x86_64, and a text filled once must be right on win32, while
// both compilers ignore the directive on win64.
void TakeWin32Conventions(ParsedHeader& parsed, const ParsedHeader& win32);

// What differs between the two machines' parses of one header.
struct MachineDifferences {
    int routines = 0;  // filled routines whose parameter texts differ
    int records = 0;
    int types = 0;  // pointer, callback and enumeration types
};

// Makes the declarations from `first` (the parse for the machine of the DLL
// opened first) at `bindings.types[firstNew]` onwards right on both machines:
// where `other` declares a type alike but for its size, one declaration with a
// size check for each machine; where it differs, both, win64's in `lines`.
MachineDifferences MergeOtherMachine(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                                     WindowsMachine firstMachine);

// For a unit of one machine: marks each of the library's own number types
// from `bindings.types[firstNew]` onwards that `other` (the other machine's
// parse) declares otherwise with the note by which the unit refuses the
// other machine's compile. How many it marked.
int NoteOneMachineTypedefs(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                           WindowsMachine machine);

// A typedef the header chooses per machine (under _WIN64) that Pascal would
// see through to another type on each: the routines that use it name it, and
// the unit declares it for each machine, so a routine's text is one for both.
struct MachineTypedef {
    std::string name;
    std::array<std::string, 2> types;  // Pascal's type on each machine, by WindowsMachine
};

// `function`, of the parse for `machine`, with each parameter and result that
// `other` (the same function in the other machine's parse) gives another
// type through the same typedef written as that typedef, which `typedefs`
// then receives; nothing when its text (its convention aside) differs
// between the machines even so. `function` as it is without `other`.
std::optional<DeclaredFunction> MachineNeutral(const DeclaredFunction& function, const DeclaredFunction* other,
                                               WindowsMachine machine, std::vector<MachineTypedef>& typedefs,
                                               std::string (*parameterText)(const DeclaredFunction&));

// Declares the typedefs not declared yet: for both machines when `alone` is
// none, else for that machine with the note by which a unit for it refuses
// the other machine. How many it declared.
int AddMachineTypedefs(HeaderBindings& bindings, const std::vector<MachineTypedef>& typedefs,
                       std::optional<WindowsMachine> alone);

}  // namespace vintrel
