#pragma once

#include <clang-c/Index.h>

#include <string>
#include <vector>

#include "header/binding_types.h"

namespace vintrel {

struct MacroValues {
    std::vector<PascalDeclaration> constants;
    std::vector<std::string> withoutValue;  // macros that give no integer, real or string constant
};

// The values of object-like macros as Pascal constants, as the compiler
// evaluates them after the header: each is given to a variable of its own
// type in a second parse of a snippet that includes the header, and that
// variable's initial value is asked for. Names are claimed from `types`.
MacroValues EvaluateMacros(CXIndex index, const std::string& headerPath, const std::vector<std::string>& compilerArgs,
                           const std::vector<std::string>& macroNames, BindingTypes& types);

}  // namespace vintrel
