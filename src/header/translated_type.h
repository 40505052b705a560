#pragma once

#include <string>
#include <vector>

#include "table/header_bindings.h"

namespace vintrel {

// FromWindows: a record of Windows' headers that the unit takes from the
// `Windows` unit instead of declaring it (its declaration has no lines).
// OwnTypedef: a library's own typedef of a Windows name, declared as its C type.
// NamedTypedef: a library's own name for a number (uInt, gsize).
enum class TypeKind { Record, Pointer, Callback, Enumeration, FromWindows, OwnTypedef, NamedTypedef };

// One Pascal type made from the header, with the names of the types its text
// uses (each declared earlier in the list, or a pointer's record anywhere).
struct TranslatedType {
    PascalDeclaration declaration;
    TypeKind kind = TypeKind::Record;
    std::vector<std::string> needs;
    bool userHeader = false;  // defined in the user's headers, not a system header
    std::string opaque;       // why a record is written as bytes of C's size only
};

}  // namespace vintrel
