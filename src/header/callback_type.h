#pragma once

#include <clang-c/Index.h>

#include <optional>

#include "header/binding_types.h"

namespace vintrel {

// A pointer to a function with a prototype, through any typedefs.
bool IsFunctionPointer(CXType type);

// A pointer to a function written as such, not through a typedef.
bool IsWrittenFunctionPointer(CXType type);

// The procedural type `name` of a function-pointer typedef, parameter or
// field, with the header's parameter names and its calling convention;
// nothing when a parameter or the result has no Pascal type or the
// convention no Pascal directive.
std::optional<TranslatedType> TranslateCallback(CXCursor declaration, const std::string& name, BindingTypes& types);

}  // namespace vintrel
