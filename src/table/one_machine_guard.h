#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "table/machine_pair.h"

namespace vintrel {

// The line by which a unit for `own` machine alone stops the other machine's
// compile and says how to make one unit for both. Above the interface the
// System unit's Pointer is not known yet, so it asks for the machine by the
// symbols both compilers define.
std::string OneMachineGuard(WindowsMachine own);

// The machine of the guard line in `comments` (a unit's comments before its
// interface), none without one.
std::optional<WindowsMachine> GuardedMachineIn(std::string_view comments);

}  // namespace vintrel
