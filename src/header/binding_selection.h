#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "header/header_parser.h"
#include "table/header_bindings.h"

namespace vintrel {

// What a header added to the unit's Const and Type sections.
struct BindingCounts {
    int records = 0;
    int pointers = 0;
    int callbacks = 0;
    int enumerations = 0;
    int constants = 0;
    std::vector<std::string> opaque;  // "NAME: reason" for records written as bytes only
    std::vector<std::string> fromWindows;  // the Windows unit's types used instead of copies
    std::vector<std::string> ownTypedefs;  // the library's own types under Windows' names
    // Wanted types and constants that a used unit declares, so not declared again.
    std::vector<std::string> typesFromUsedUnits;
    std::vector<std::string> constantsFromUsedUnits;
};

// The names, upper case, that the units the bindings use declare.
std::unordered_set<std::string> UsedUnitNames(const HeaderBindings& bindings);

// Adds to `bindings` the types that the filled functions use and that the
// user's headers define, with every type they need, in the header's order,
// and every constant; a name already there (from an earlier header) is kept,
// and one a used unit declares is left to it.
// `alsoNeeded` names types the unit's other routines use.
BindingCounts AddBindings(HeaderBindings& bindings, ParsedHeader& parsed,
                          const std::vector<const DeclaredFunction*>& filled, const std::string& target,
                          const std::vector<std::string>& alsoNeeded = {});

}  // namespace vintrel
