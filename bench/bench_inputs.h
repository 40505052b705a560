#pragma once

// The inputs of the benchmarks, made in the run: synthetic DLLs and the units
// generated for them, in a temporary folder that goes when the program ends.

#include <cstddef>
#include <string>

#include "generator/unit_options.h"
#include "support/pe_builder.h"
#include "table/workspace.h"

namespace vintrel::bench {

// The routine counts that show growth: a small DLL and the most ordinals.
inline constexpr std::size_t kSmallCount = 5000;
inline constexpr std::size_t kOrdinalCount = 65535;
inline constexpr std::size_t kHugeCount = 200000;

// Every routine's parameter text: ten parameters and a result.
inline constexpr const char* kTenParameters =
    "(hWnd: HWND; Msg: UINT; wParam: WPARAM; lParam: LPARAM; X, Y: Integer; var Width: Integer; "
    "var Height: Integer; Flags: DWORD; Data: Pointer): BOOL;";

enum class UnitMode { External, Loader };

const char* ModeName(UnitMode mode);
// stdcall in either mode.
UnitOptions OptionsFor(UnitMode mode);

// The path of the synthetic DLL of `count` names, written on first use.
const std::string& SyntheticDllPath(std::size_t count, test::PeFormat format);

// The 64-bit DLL of `count` names opened, every row a "Function" with kTenParameters.
Workspace RoutineWorkspace(std::size_t count);

// The unit generated from RoutineWorkspace(count), written on first use.
const std::string& UnitPath(std::size_t count, UnitMode mode);

}  // namespace vintrel::bench
