#pragma once

#include <functional>
#include <string>
#include <vector>

#include "generator/unit_writer.h"

namespace vintrel {

// A unit for both Windows machines branches only where they differ, on
// Win64Condition and Win32Condition.

// Whether the unit is for both machines (a DLL of the other one is open).
inline bool ForBothMachines(const UnitWriter& w)
{
    return w.workspace.Machines.Open();
}

// The file each machine's unit imports from: LibraryFile for the DLL opened
// first, the other DLL's name part likewise with ".DLL".
std::string LibraryFileOn(const UnitWriter& w, WindowsMachine machine);
// Whether a unit for both machines imports from two files (foo32.dll and
// foo64.dll), case ignored as Windows ignores it.
bool LibraryFilesDiffer(const UnitWriter& w);

// Writes what `write(file)` writes for the DLL's file name: once, or where
// each machine's DLL has its own name, a branch for each. The loader form
// names its DLL in strings, so it declares no constant that a routine's
// name could clash with.
void WriteOnEachLibrary(const UnitWriter& w, const std::function<void(const std::string& file)>& write);
// The same for one line.
void WriteLibraryLine(const UnitWriter& w, const std::function<std::string(const std::string& file)>& lineFor);

// Where a routine is imported from on one machine: its export name and its
// ordinal's index, with the DLL's ordinal base.
struct ImportTarget {
    std::string exportName;
    std::string indexCell;
    std::uint32_t ordinalBase = 0;
};
ImportTarget ImportTargetOn(const UnitWriter& w, int row, WindowsMachine machine);

// Writes what `write` writes for a row, inside the branch of its machine when
// only one machine's DLL exports it, else as it is. The interface's branch
// says in a comment why it is there.
enum class BranchNote { None, Say };
void WriteOnItsMachines(const UnitWriter& w, int row, const std::function<void()>& write,
                        BranchNote note = BranchNote::None);

// The line `lineOn(machine)` gives for a row: once where both machines give
// the same or only one machine's DLL exports the routine, else a branch with
// each machine's line.
void WriteMachineLine(const UnitWriter& w, int row, const std::function<std::string(WindowsMachine)>& lineOn);

// The same for several lines.
void WriteMachineLines(const UnitWriter& w, int row,
                       const std::function<std::vector<std::string>(WindowsMachine)>& linesOn);

// The row's parameter text on `machine`: in a unit for both machines the
// win32 text the bindings keep for a row whose heading differs between the
// machines, else the row's own.
const std::string& ParmsOn(const UnitWriter& w, int row, WindowsMachine machine);
// Whether the row's heading differs between the machines of the unit.
bool HeadingDiffersOnMachines(const UnitWriter& w, int row);

// Each machine's lines in a branch: "{$IF SizeOf(Pointer) = 8}", win64's,
// "{$ELSE}", win32's, "{$IFEND}"; a machine without lines gets no part of
// it, and two machines without lines no branch at all.
void WriteMachineBranch(const UnitWriter& w, const std::vector<std::string>& win64,
                        const std::vector<std::string>& win32);

// In a unit for one machine that holds what the other machine would get
// wrong (a decorated win32 name, a record laid out for one machine), a line
// that stops the other machine's compile and says how to make one unit for
// both; so too in any unit whose bindings were made for one machine alone
// (read back from such a unit); nothing in any other unit, so it keeps its
// bytes.
void WriteOtherMachineGuard(const UnitWriter& w);

}  // namespace vintrel
