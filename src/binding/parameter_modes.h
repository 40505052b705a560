#pragma once

#include <string>
#include <vector>

#include "table/header_bindings.h"

namespace vintrel {

// A parameter passed as the header has it ("pointer") or as a Pascal
// reference to the object its pointer points to.
struct ParameterMode {
    std::string name;  // the parameter's name in the row's text, case ignored
    std::string mode;  // "var", "const", "out" or "pointer"
    std::string type;  // the referenced type; empty: the one the pointer points to
};

inline const std::vector<std::string> ParameterModeWords = {"var", "const", "out", "pointer"};

// The routine's parameter text with each parameter given its mode: "(strm:
// z_streamp; flush: LongInt)" with strm "var" gives "(var strm: z_stream;
// flush: LongInt)", z_streamp being declared "^z_stream" by the header's
// types. Only a typed pointer to one object takes var, const or out: not
// Pointer, a character pointer (a string) or a pointer to pointers. Throws
// vintrel::Exception "parameter NAME: reason" for a name the text lacks or a
// type that cannot take the mode.
std::string WithParameterModes(const std::string& parms, const std::vector<ParameterMode>& modes,
                               const HeaderBindings& bindings);

}  // namespace vintrel
