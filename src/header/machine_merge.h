#pragma once

#include <cstddef>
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

// Whether the other machine's parse declares `function` with another
// parameter text (its convention aside): a typedef the header chooses under
// _WIN64 that Pascal sees through.
bool TextDiffersOnOtherMachine(const DeclaredFunction& function, const ParsedHeader& other,
                               std::string (*parameterText)(const DeclaredFunction&));

}  // namespace vintrel
