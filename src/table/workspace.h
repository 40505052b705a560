#pragma once

#include <cstdint>
#include <string>

#include "table/declaration_table.h"
#include "table/header_bindings.h"
#include "table/machine_pair.h"

namespace vintrel {

inline constexpr const char* NoDLLCaption = "(No DLL)";

// The working data of one window: the table and the values that belong with it.
struct Workspace {
    Workspace() { Procs.FormCreate(); }

    DeclarationTable Procs;
    // The opened DLL's file name part without its last four characters: the
    // unit name and identifier stem of the generated unit.
    std::string DLLName;
    // Data rows filled by the last open.
    std::int32_t ProcCount = 0;
    // The opened DLL's ordinal base, which an index clause adds to the Index
    // column; 0 before the first open (a failed open changes nothing).
    std::uint32_t OrdinalBase = 0;
    // The opened DLL's Machine field, 0 like OrdinalBase.
    std::uint16_t Machine = 0;
    // The opened DLL's file name part with its extension.
    std::string CurrentDLL = NoDLLCaption;
    // The Const and Type sections that the headers read since the open give.
    HeaderBindings Bindings;
    // The other machine's DLL beside the opened one, for a unit right on both.
    MachinePair Machines;
};

}  // namespace vintrel
