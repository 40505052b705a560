#pragma once

#include <string>
#include <vector>

#include "table/header_bindings.h"

namespace vintrel {

// A unit Vintrel wrote from a base library's header, read for a unit that
// uses it: its identifier and the names of its constants and types.
// Throws vintrel::Exception when the file cannot be read, is no unit, or
// holds no Const or Type section that Vintrel wrote from a header.
UsedUnit ReadUsedUnit(const std::string& fileName);

// Reads each unit file and adds the units that `bindings` do not use yet
// (names compared as Pascal does, case ignored), in their order, before a
// header fills the bindings. Throws as ReadUsedUnit, adding none then.
void UseUnits(HeaderBindings& bindings, const std::vector<std::string>& files);

}  // namespace vintrel
