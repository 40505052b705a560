#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vintrel {

// The Pascal name of the `Windows` unit's own type for a record of Windows'
// headers (by its typedef name, e.g. "POINT" gives "TPoint"), when Free
// Pascal's and Delphi's Windows units both declare one of C's layout.
std::optional<std::string_view> WindowsUnitType(std::string_view cName);

// Every (C name, Pascal name) pair WindowsUnitType knows, in C's order.
std::vector<std::pair<std::string_view, std::string_view>> WindowsUnitTypes();

// Windows' typedef names whose meaning their C type does not carry (a
// handle, a truth value, a pointer-sized integer) or that readers look for,
// with the type of the System unit each stands for ("DWORD" gives
// "Cardinal"); a few of C's own (size_t, wchar_t) among them.
const std::unordered_map<std::string_view, std::string_view>& WindowsTypedefs();

// Whether the `Windows` unit declares a type of this name, case ignored: one
// of Free Pascal's Windows unit's type names (WindowsUnitTypes' among them)
// or of Windows' typedef names above (not C's own, which only C's headers
// declare).
bool DeclaredByWindowsUnit(std::string_view pascalName);

}  // namespace vintrel
