#pragma once

#include "generator/unit_generator.h"
#include "table/workspace.h"

namespace vintrel::cli {

// Says on standard error where the unit differs from the DLL's names, where a
// loader unit imports a routine at the program's start, and which types keep
// it from compiling.
void ReportNotes(const Workspace& workspace, const UnitNotes& notes);

}  // namespace vintrel::cli
