#pragma once

#include <string>

#include "table/workspace.h"

namespace vintrel {

// The data rows the front ends show and let the user give kinds: every row
// before the first open, the open DLL's names after it. A DLL that exports no
// names leaves the table its one empty row (the least a table has), which no
// front end shows.
int ListedRows(const Workspace& workspace);

// "<file> exports no names" for an open DLL that lists none, else empty.
std::string NoNamesNotice(const Workspace& workspace);

// For Build: a sentence saying that no listed row is a Function or a
// Procedure (the unit then declares nothing), else empty.
std::string NoRoutineNotice(const Workspace& workspace);

}  // namespace vintrel
