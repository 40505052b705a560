#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "header/c_types.h"
#include "header/declared_function.h"
#include "header/macro_definition.h"
#include "header/macro_routine.h"

namespace vintrel {

struct NamedType {
    PascalType pascal;
    bool pointer = false;  // a pointer or a function pointer
};

// What a macro's body may name besides its parameters.
struct MacroScope {
    const std::unordered_map<std::string, const DeclaredFunction*>& functions;  // by C name
    const std::unordered_map<std::string, std::string>& constants;              // C name to Pascal's
    // The Pascal type a C type name stands for ("z_stream", "struct node"),
    // nothing when the header declares no such type.
    std::function<std::optional<NamedType>(const std::string& cName)> typeNamed;
    // A unique name of the unit's scope for a routine.
    std::function<std::string(const std::string& cName)> claim;
};

// Translates each macro whose body is a call of a declared function or of
// another such macro, with arguments made of its parameters, the scope's
// constants, number and string literals, `sizeof` of a type and casts to
// types; the others are not translated.
MacroRoutines TranslateMacroRoutines(const std::vector<MacroDefinition>& macros, const MacroScope& scope);

// An object-like macro that casts a number to a pointer or procedural type:
// `((sqlite3_destructor_type)-1)`.
struct CastConstant {
    std::string type;   // Pascal's
    std::string value;  // the number as a Pointer: "Pointer(-1)"
    std::vector<std::string> needs;
};

std::optional<CastConstant> TranslateCastConstant(const MacroDefinition& macro, const MacroScope& scope);

}  // namespace vintrel
