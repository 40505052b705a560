/*
 * Decides where the generated unit's text must differ between Win32 and Win64, and writes the
 * conditional branches for it. WriteOnItsMachines opens the branch around a row that only one DLL
 * exports; WriteMachineLines, run inside it, then writes that machine's lines with no second
 * branch. For a row both DLLs export, WriteMachineBranch is reached only when the two sets of
 * lines differ. Text goes straight to w.out, so the order of calls is the order in the unit.
 */
#include "generator/machine_branches.h"

#include <optional>

#include "generator/pascal_text.h"
#include "scanner/pe_layout.h"
#include "table/decorated_name.h"
#include "table/latin1_case.h"
#include "table/load_dll.h"
#include "table/one_machine_guard.h"

namespace vintrel {

namespace {

// The one machine whose DLL exports the row, or none when both do.
std::optional<WindowsMachine> SoleMachine(const UnitWriter& w, int row)
{
    // The final test asks about Win32 alone, so it takes for granted that at least one DLL exports
    // the row; a row in neither would count as Win64's.
    const auto& exports = w.workspace.Machines.Row(row);
    if (exports[Win32].Exported() && exports[Win64].Exported())
        return std::nullopt;
    return exports[Win32].Exported() ? Win32 : Win64;
}

bool HasDecoratedName(const UnitWriter& w)
{
    bool decorated = false;
    ForEachRoutineRow(w, [&](int row) { decorated = decorated || ReadStdCallOrFastCall(w.ExportName(row)); });
    return decorated;
}

}  // namespace

void WriteOtherMachineGuard(const UnitWriter& w)
{
    // Bindings tied to one machine decide first, even in a unit for both machines, since
    // ForBothMachines is tested only after this return.
    if (const std::optional<WindowsMachine> machine = w.workspace.Bindings.oneMachineTexts) {
        w.out.AddLine(OneMachineGuard(*machine));
        return;
    }
    const std::uint16_t machine = w.workspace.Machine;
    if (ForBothMachines(w) || (machine != pe::kMachineI386 && machine != pe::kMachineAmd64))
        return;
    // A decorated name calls for the guard only when the DLL is win32, while a layout made for one
    // machine calls for it on either.
    const bool win32 = machine == pe::kMachineI386;
    if (w.workspace.Bindings.oneMachineLayouts || (win32 && HasDecoratedName(w)))
        w.out.AddLine(OneMachineGuard(win32 ? Win32 : Win64));
}

std::string LibraryFileOn(const UnitWriter& w, WindowsMachine machine)
{
    const MachinePair& pair = w.workspace.Machines;
    return machine == pair.first ? w.LibraryFile() : WithoutExtension(pair.fileNames[machine]) + ".DLL";
}

bool LibraryFilesDiffer(const UnitWriter& w)
{
    return ForBothMachines(w) && UpperAscii(LibraryFileOn(w, Win32)) != UpperAscii(LibraryFileOn(w, Win64));
}

void WriteOnEachLibrary(const UnitWriter& w, const std::function<void(const std::string& file)>& write)
{
    if (!LibraryFilesDiffer(w)) {
        write(w.LibraryFile());
        return;
    }
    w.out.AddLine(Win64Condition);
    write(LibraryFileOn(w, Win64));
    w.out.AddLine("{$ELSE}");
    write(LibraryFileOn(w, Win32));
    w.out.AddLine("{$IFEND}");
}

void WriteLibraryLine(const UnitWriter& w, const std::function<std::string(const std::string& file)>& lineFor)
{
    WriteOnEachLibrary(w, [&](const std::string& file) { w.out.AddLine(lineFor(file)); });
}

ImportTarget ImportTargetOn(const UnitWriter& w, int row, WindowsMachine machine)
{
    const MachineExport& e = w.workspace.Machines.Row(row)[machine];
    return {e.name, std::to_string(e.index), w.workspace.Machines.ordinalBases[machine]};
}

void WriteOnItsMachines(const UnitWriter& w, int row, const std::function<void()>& write, BranchNote note)
{
    const std::optional<WindowsMachine> sole = ForBothMachines(w) ? SoleMachine(w, row) : std::nullopt;
    if (!sole) {
        write();
        return;
    }
    if (note == BranchNote::Say)
        w.out.AddLine(PascalComment(" Only the " + std::string(MachineWord(*sole)) + " DLL exports " +
                                    w.ExportName(row) + " "));
    w.out.AddLine(*sole == Win64 ? Win64Condition : Win32Condition);
    write();
    w.out.AddLine("{$IFEND}");
}

void WriteMachineBranch(const UnitWriter& w, const std::vector<std::string>& win64,
                        const std::vector<std::string>& win32)
{
    if (win64.empty() && win32.empty())
        return;
    // With win32 lines alone the branch opens on Win32Condition and needs no "{$ELSE}"; with win64
    // lines present it opens on Win64Condition and win32's follow the "{$ELSE}".
    w.out.AddLine(win64.empty() ? Win32Condition : Win64Condition);
    for (const std::string& line : win64.empty() ? win32 : win64)
        w.out.AddLine(line);
    if (!win64.empty() && !win32.empty()) {
        w.out.AddLine("{$ELSE}");
        for (const std::string& line : win32)
            w.out.AddLine(line);
    }
    w.out.AddLine("{$IFEND}");
}

void WriteMachineLines(const UnitWriter& w, int row,
                       const std::function<std::vector<std::string>(WindowsMachine)>& linesOn)
{
    // Asked without a ForBothMachines test, so callers make that test first. A sole machine's
    // lines go out bare because the enclosing WriteOnItsMachines has already written the
    // condition.
    const std::optional<WindowsMachine> sole = SoleMachine(w, row);
    if (sole) {
        for (const std::string& line : linesOn(*sole))
            w.out.AddLine(line);
        return;
    }
    const std::vector<std::string> win64 = linesOn(Win64);
    const std::vector<std::string> win32 = linesOn(Win32);
    // The lists are compared whole: if one line of several differs, all of them are written in
    // both parts of the branch.
    if (win64 == win32) {
        for (const std::string& line : win64)
            w.out.AddLine(line);
        return;
    }
    WriteMachineBranch(w, win64, win32);
}

void WriteMachineLine(const UnitWriter& w, int row, const std::function<std::string(WindowsMachine)>& lineOn)
{
    WriteMachineLines(w, row, [&](WindowsMachine machine) { return std::vector<std::string>{lineOn(machine)}; });
}

const std::string& ParmsOn(const UnitWriter& w, int row, WindowsMachine machine)
{
    const std::string& parms = w.Table().Cell(ParmsColumn, row);
    if (machine == Win64 || !ForBothMachines(w))
        return parms;
    // Looked up by export name together with the row's own parameter text; null means win32 shares
    // that text.
    const std::string* win32 = w.workspace.Bindings.Win32ParmsOf(w.ExportName(row), parms);
    return win32 == nullptr ? parms : *win32;
}

bool HeadingDiffersOnMachines(const UnitWriter& w, int row)
{
    // Compares addresses, not text: ParmsOn hands back the table's own cell unless the bindings
    // hold a win32 text. It must therefore keep returning a reference, as a copy would make every
    // row seem to differ.
    return ForBothMachines(w) && &ParmsOn(w, row, Win32) != &w.Table().Cell(ParmsColumn, row);
}

}  // namespace vintrel
