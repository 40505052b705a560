#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vintrel {

// The Pascal name of the `Windows` unit's own type for a record of Windows'
// headers (by its typedef name, e.g. "POINT" gives "TPoint"), when Free
// Pascal's and Delphi's Windows units both declare one of C's layout.
std::optional<std::string_view> WindowsUnitType(std::string_view cName);

// Every (C name, Pascal name) pair WindowsUnitType knows, in C's order.
std::vector<std::pair<std::string_view, std::string_view>> WindowsUnitTypes();

}  // namespace vintrel
