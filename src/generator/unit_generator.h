#pragma once

#include <string>
#include <vector>

#include "generator/unit_options.h"
#include "table/workspace.h"

namespace vintrel {

// The contact address in the banner line of every generated unit.
inline constexpr const char* BannerContact = "vintrel@vintrel.invalid";

// Where a unit differs from what the DLL's names and the table ask, for the
// user to be told.
struct UnitNotes {
    std::string unit;          // the unit's name (DLLName where that is an identifier)
    int renamedRoutines = 0;   // routines declared under another name than their export's
    int importedAtStart = 0;   // variadic routines a loader unit declares external
    // Types the rows' texts name that nothing the unit sees declares.
    std::vector<std::string> unknownTypes;
    // Routines made from macros whose callee is no routine of the unit.
    std::vector<std::string> macroRoutinesLeftOut;
};

// The whole unit for the workspace's table: one byte a character, CR LF after
// every line. Names that are no Pascal identifiers are declared under made
// ones; `notes`, when given, says how many, and how many variadic routines a
// loader unit declares external, and which types the texts name that the
// unit does not see.
std::string GenerateUnit(const Workspace& workspace, const UnitOptions& options, UnitNotes* notes = nullptr);

// The sentence that names `notes.macroRoutinesLeftOut`; empty when none.
std::string MacroRoutinesLeftOutNote(const UnitNotes& notes);

// The sentence that tells the user about `notes.importedAtStart`; empty when none.
std::string ImportedAtStartNote(const UnitNotes& notes);

}  // namespace vintrel
