#pragma once

#include <clang-c/Index.h>

#include <string>
#include <vector>

namespace vintrel {

class BindingTypes;

// A C type as a Pascal type, or the reason it has none. `needs` names the
// type of the header's that the name stands for, if it is one;
// `typedefName` the user's typedef the C type was written as, which the
// name sees through (a typedef the header may choose per machine).
struct PascalType {
    std::string name;
    std::string problem;
    std::string needs;
    std::string typedefName{};
    // The System type a library's own typedef (`uInt`) stands for, whose
    // pointer type System has (`PCardinal`); empty for the others.
    std::string base{};
};

// Windows' typedef names first, then the canonical C type with Windows'
// sizes, as a type of Free Pascal's and Delphi's System unit; with
// `bindings`, a typedef of a number that the user's headers declare as a
// type of its own name (`uInt`). The void type
// gives the empty name (a procedure's result). With `bindings`, records by
// value, pointers to the user's records and the user's callback typedefs get
// types of the header's own, translated on first use.
PascalType MapCType(CXType type, BindingTypes* bindings = nullptr);

// One C type the mapping knows, by a spelling that a C compiler takes with
// <windows.h>, <stddef.h>, <stdint.h> and <sys/types.h> included, and the
// Pascal type it gives.
struct TypeMapping {
    std::string c;
    std::string pascal;
};

// Every mapping MapCType makes by a table: C's base types, Windows' typedef
// names (the pointer-sized ones among them), and pointers to them that
// System has a pointer type for.
std::vector<TypeMapping> TypeMappings();

}  // namespace vintrel
