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
    int constants = 0;
    int macroRoutines = 0;
};

// Makes the declarations from `first` (the parse for the machine of the DLL
// opened first) at `bindings.types[firstNew]` onwards right on both machines:
// where `other` declares a type alike but for its size, one declaration with a
// size check for each machine; where it differs, both, win64's in `lines`; a
// type `other` lacks is the first machine's alone.
MachineDifferences MergeOtherMachine(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                                     WindowsMachine firstMachine);

// The same for the constants at `bindings.constants[firstNew]` onwards
// against `other`'s: a value of each machine where they differ, and the
// constants only one parse has for that machine alone (`other`'s added). How
// many differ.
int MergeOtherMachineConstants(HeaderBindings& bindings, std::size_t firstNew,
                               const std::vector<PascalDeclaration>& other, WindowsMachine firstMachine);

// Adds the types of `other` (the other machine's types, as AddBindings
// selects them) that `bindings` does not declare, for that machine alone.
// How many it added.
int AddOtherMachineTypes(HeaderBindings& bindings, const HeaderBindings& other, WindowsMachine otherMachine);

// The routines made from macros for both machines: one where their texts are
// alike, twins (win64's first) where they differ, and those of one machine's
// parse alone for that machine; `differing` counts the last two.
std::vector<PascalRoutine> MergeMacroRoutines(std::vector<PascalRoutine> first, std::vector<PascalRoutine> other,
                                              WindowsMachine firstMachine, int& differing);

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
