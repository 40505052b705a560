#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

// The two machines a unit for both is right on, as indexes into the arrays below.
enum WindowsMachine : int { Win32 = 0, Win64 = 1 };

constexpr WindowsMachine OtherMachine(WindowsMachine machine)
{
    return machine == Win32 ? Win64 : Win32;
}

// A unit for both Windows machines branches on a condition Delphi and Free
// Pascal both evaluate alike on win32 and win64: the size of a pointer
// ({$IF} must close with {$IFEND} for older Delphi).
inline constexpr const char* Win64Condition = "{$IF SizeOf(Pointer) = 8}";
inline constexpr const char* Win32Condition = "{$IF SizeOf(Pointer) = 4}";

// One machine's export of a routine; no name where that machine's DLL lacks it.
struct MachineExport {
    std::string name;
    std::uint32_t index = 0;  // the name-ordinal array's entry, the ordinal base not added

    bool Exported() const { return !name.empty(); }
};

// A library's win32 and win64 DLLs open side by side. Each data row of the
// table is one routine, named by its C name in the name column; this keeps
// what each machine's DLL calls it. Empty (no DLLs) until a DLL of the other
// machine is opened beside the first; an open of a new DLL empties it.
struct MachinePair {
    std::array<std::string, 2> fileNames;  // each DLL's file name part, by machine
    std::array<std::uint32_t, 2> ordinalBases{};
    // The machine of the DLL opened first, whose names came first in the table.
    WindowsMachine first = Win32;
    // Data row r's exports at [r - 1].
    std::vector<std::array<MachineExport, 2>> rows;

    bool Open() const { return !fileNames[Win32].empty(); }
    const std::array<MachineExport, 2>& Row(int row) const { return rows[static_cast<std::size_t>(row - 1)]; }
    // Whether data row `row` is declared alike on both machines' DLLs.
    bool SameName(int row) const { return Row(row)[Win32].name == Row(row)[Win64].name; }
};

// The C name a win32 export name stands for when the win64 DLL does not
// export it as it is: "f@8", "_f@8" and "@f@8" stand for "f", and so does "_f"
// where the win64 DLL exports "f". `win64Exports(name)` tells whether it does.
template <typename Exports>
std::string CNameOfWin32Export(std::string_view name, Exports win64Exports);

// "Win32" or "Win64".
const char* MachineWord(WindowsMachine machine);

}  // namespace vintrel

#include "table/decorated_name.h"

namespace vintrel {

template <typename Exports>
std::string CNameOfWin32Export(std::string_view name, Exports win64Exports)
{
    if (win64Exports(name))
        return std::string(name);
    if (auto decorated = ReadStdCallOrFastCall(name)) {
        std::string& cName = decorated->cName;
        // MSVC writes "_f@8", mingw-w64 "f@8"; a win64 "_f" keeps its underscore.
        if (decorated->decoration == Decoration::StdCall && cName.size() > 1 && cName[0] == '_' &&
            !win64Exports(cName))
            cName.erase(0, 1);
        return cName;
    }
    if (name.size() > 1 && name[0] == '_' && win64Exports(name.substr(1)))
        return std::string(name.substr(1));
    return std::string(name);
}

}  // namespace vintrel
