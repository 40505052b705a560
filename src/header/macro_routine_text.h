#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "header/macro_routine.h"
#include "table/header_bindings.h"

namespace vintrel {

struct MacroRoutineTexts {
    std::vector<PascalRoutine> routines;
    std::vector<std::string> needs;          // the header's types they use
    std::vector<std::string> notTranslated;  // the C names of the routines left out
};

// The routines whose calls reach, directly or through each other, a function
// in `identifiers` (C name to the Pascal identifier of its filled row), as
// the unit writes them; the others are left out. A routine whose name is in
// `unitNames` (upper-cased: the rows' identifiers, the loader form's
// variables "_" + identifier, the unit's own names) gets "_" until it is free.
MacroRoutineTexts MacroRoutineTextsFor(const std::vector<MacroRoutine>& routines,
                                       const std::unordered_map<std::string, std::string>& identifiers,
                                       std::unordered_set<std::string> unitNames = {});

}  // namespace vintrel
