#pragma once

#include <string>

#include "generator/unit_options.h"
#include "table/workspace.h"

namespace vintrel {

// The contact address in the banner line of every generated unit.
inline constexpr const char* BannerContact = "vintrel@vintrel.invalid";

// Where a unit's names differ from the DLL's, for the user to be told.
struct UnitNaming {
    std::string unit;          // the unit's name (DLLName where that is an identifier)
    int renamedRoutines = 0;   // routines declared under another name than their export's
};

// The whole unit for the workspace's table: one byte a character, CR LF after
// every line. Names that are no Pascal identifiers are declared under made
// ones; `naming`, when given, says how many.
std::string GenerateUnit(const Workspace& workspace, const UnitOptions& options, UnitNaming* naming = nullptr);

}  // namespace vintrel
