#include "header/windows_unit_types.h"

#include <array>

namespace vintrel {

namespace {

// Records that a routine of Windows' headers passes by value and that both
// compilers' Windows units declare with C's fields, sizes and offsets:
// checked against Free Pascal 3.2.2's rtl/win/wininc (struct.inc, redef.inc,
// inc/typshrdh.inc for TPoint) and Delphi's Winapi.Windows as documented.
// Delphi declares POINT only as TPoint; IN_ADDR is WinSock's, not Windows'.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Mapped = {{
    {"BLENDFUNCTION", "BLENDFUNCTION"},
    {"COORD", "COORD"},
    {"LARGE_INTEGER", "LARGE_INTEGER"},
    {"POINT", "TPoint"},
}};

}  // namespace

std::optional<std::string_view> WindowsUnitType(std::string_view cName)
{
    for (const auto& [c, pascal] : Mapped) {
        if (c == cName)
            return pascal;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> WindowsUnitTypes()
{
    return {Mapped.begin(), Mapped.end()};
}

}  // namespace vintrel
