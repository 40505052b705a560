/*
 * Writes the guard line of a one-machine unit and recognises it again by building the same text
 * and searching for it.
 */
#include "table/one_machine_guard.h"

namespace vintrel {

std::string OneMachineGuard(WindowsMachine own)
{
    const bool win32 = own == Win32;
    const char* ownName = win32 ? "win32" : "win64";
    const char* otherName = win32 ? "win64" : "win32";
    return std::string(win32 ? "{$IFDEF WIN64}" : "{$IFDEF CPU386}") + "{$MESSAGE ERROR 'This unit is for " +
           ownName + " only: make one unit for both machines with the " + otherName + " DLL opened beside the " +
           ownName + " one (vintrel-cli --other)'}{$ENDIF}";
}

std::optional<WindowsMachine> GuardedMachineIn(std::string_view comments)
{
    for (const WindowsMachine machine : {Win32, Win64}) {
        // The match is on the whole line, so a change of its wording means units holding the
        // former wording are no longer recognised.
        if (comments.find(OneMachineGuard(machine)) != std::string_view::npos)
            return machine;
    }
    return std::nullopt;
}

}  // namespace vintrel
