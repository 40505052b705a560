#pragma once

#include <string>
#include <vector>

#include "table/header_bindings.h"

namespace vintrel {

// The routines a header's macros gave a unit that Vintrel wrote: the
// headings below the interface's MacroRoutinesComment, each with the body
// below the implementation's, lines that Build broke joined again. A unit
// without them gives none.
// Throws vintrel::Exception when the file cannot be read.
std::vector<PascalRoutine> ReadMacroRoutines(const std::string& fileName);

}  // namespace vintrel
