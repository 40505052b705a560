#pragma once

#include <string>
#include <vector>

#include "header/declared_function.h"

namespace vintrel {

// A function-like macro whose body calls a routine: a Pascal routine of the
// macro's name that makes the same call. Its parameters take the types of
// the called routine's parameters they are passed to, its result the called
// routine's.
struct MacroRoutine {
    std::string cName;
    std::string name;     // Pascal's
    std::string callee;   // C's name of the function or macro called
    bool calleeIsMacro = false;
    std::vector<DeclaredParameter> parameters;
    std::string resultType;  // empty for a procedure
    std::vector<std::string> arguments;  // Pascal expressions
    std::vector<std::string> needs;      // the header's types it uses
};

struct MacroRoutines {
    std::vector<MacroRoutine> translated;  // each after the routines it calls
    std::vector<std::string> notTranslated;  // the C names of the other macros
};

}  // namespace vintrel
