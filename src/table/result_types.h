#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/workspace.h"

namespace vintrel {

// Whether a row's parameter text gives a result type: a ":" after its
// parameter list, or at its start when it has none ("(A: Integer):Word;
// stdcall;", ":Int64;"). A text whose brackets do not close gives none here;
// the compiler names that fault.
bool GivesResultType(std::string_view parms);

// For Build: a sentence for the Procedure rows whose text gives a result type
// and one for the Function rows whose text gives none, each naming the rows;
// either unit does not compile. None when every row agrees with its kind.
std::vector<std::string> KindAndResultNotes(const Workspace& workspace);

}  // namespace vintrel
