#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "table/declaration_table.h"
#include "table/workspace.h"

namespace vintrel {

// The unit's name: DLLName where it is an identifier, else one made from it
// (from the file name up to its last "." when DLLName is empty), short enough
// for name + "Handle" to count in full.
std::string UnitIdentifier(const Workspace& workspace);

// LIB, the external unit's library constant: the unit's name with a to z in
// capitals, then "DLL"; "foo" gives "FOODLL".
std::string LibraryConstantName(std::string_view unit);

// The loader unit's function that tells whether the DLL exports a name:
// the unit's name + "Has". Being one of the unit's own identifiers, no
// routine's identifier can equal it.
std::string AvailabilityCheckName(std::string_view unit);

// The names a unit declares besides its routines: the unit and the library
// constant; in loader form also its handle, exception class, Free, Load and
// Find procedures, its availability check and the names it takes from Windows,
// SysUtils and System.
std::vector<std::string> OwnIdentifiers(std::string_view unit, bool loader);

// The Pascal identifier of every data row's name, for one unit. Every row
// takes part, whatever its kind, so marking a row never renames another and
// a unit reads back into a freshly opened table.
//
// A name that is an identifier of at most 126 characters, no reserved word,
// and not yet taken (case ignored) by the unit's own identifiers or an earlier
// row is its own identifier; in loader form its variable "_" + name must be
// free too. Every other name gets IdentifierFrom(name), numbered "_1", "_2",
// ... until it is free. Made identifiers never equal another row's name.
//
// A row whose name `chosen` maps to an identifier takes that one before any
// other; a chosen identifier that is no identifier, or taken, throws
// vintrel::Exception naming the export.
class IdentifierPlan {
public:
    IdentifierPlan(const DeclarationTable& table, std::string_view unit, bool loader,
                   const std::map<std::string, std::string>& chosen = {});

    const std::string& Identifier(int row) const;
    bool Renamed(int row) const;
    // Routine rows (kind Function or Procedure) whose identifier is not their name.
    int RenamedRoutineCount() const;

private:
    const DeclarationTable& table_;
    // Per row; empty where the name is the identifier; no rows when every one is.
    std::vector<std::string> made_;
};

}  // namespace vintrel
