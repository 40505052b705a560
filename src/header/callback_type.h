#pragma once

#include <clang-c/Index.h>

#include <optional>

#include "header/binding_types.h"

namespace vintrel {

// A pointer to a function with a prototype, through any typedefs.
bool IsFunctionPointer(CXType type);

// The procedural type of a function-pointer typedef, with the header's
// parameter names and its calling convention; nothing when a parameter or
// the result has no Pascal type or the convention no Pascal directive.
std::optional<TranslatedType> TranslateCallback(CXCursor typedefDecl, BindingTypes& types);

}  // namespace vintrel
