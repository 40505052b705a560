#pragma once

#include <string>
#include <vector>

#include "table/workspace.h"

namespace vintrel {

// The types that routine rows' texts name and that neither the unit's Const
// and Type sections, its form's own names, System nor (where the unit uses
// it: a loader unit, or one taking a Windows unit type) the Windows unit
// declare: such a unit does not compile. Each once, case ignored, in the
// order of the rows.
std::vector<std::string> UnknownTypes(const Workspace& workspace, bool loader);

// The sentence that names them for the user; empty when there are none.
std::string UnknownTypesNote(const std::vector<std::string>& names);

}  // namespace vintrel
