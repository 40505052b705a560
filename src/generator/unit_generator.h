#pragma once

#include <string>

#include "generator/unit_options.h"
#include "table/workspace.h"

namespace vintrel {

// The contact address in the banner line of every generated unit.
inline constexpr const char* BannerContact = "vintrel@vintrel.invalid";

// The whole unit for the workspace's table: one byte a character, CR LF after
// every line. Checks nothing: names and texts go in unchanged.
std::string GenerateUnit(const Workspace& workspace, const UnitOptions& options);

}  // namespace vintrel
