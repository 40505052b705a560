/*
 * Builds the workspace a binding describes by running its steps in a fixed order over one
 * Workspace. The DLLs come first, as they supply the export rows that the later steps look up and
 * change. Units, headers and the declarations list then fill in the rows, and the binding's export
 * lists and routine choices are laid over them last, so later steps win. Errors that belong to a
 * key of the binding file go through Fail, which puts the file, line and key before the reason;
 * remarks that do not stop the work go to the notice callback.
 */
#include "binding/binding_workspace.h"

#include <algorithm>

#include "binding/name_pattern.h"
#include "core/exception.h"
#include "reader/read_unit.h"
#include "reader/used_unit.h"
#include "scanner/pe_layout.h"
#include "table/declarations_file.h"
#include "table/kinds.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

namespace vintrel {

namespace {

[[noreturn]] void Fail(const Binding& binding, const BindingPlace& place, const std::string& reason)
{
    throw Exception(binding.file + ":" + std::to_string(place.line) + ": " + place.key + ": " + reason);
}

// A machine's header stands in for one header: with several, which one it
// replaces would be a guess.
void CheckMachineHeaders(const Binding& binding)
{
    const auto headers = std::count_if(binding.sources.begin(), binding.sources.end(),
                                       [](const UnitSource& source) { return source.header; });
    // A binding with no header source passes this check even if a machine names a header; it takes
    // two or more header sources to fail.
    for (const MachineBinding* machine : {&binding.win32, &binding.win64})
        if (!machine->header.empty() && headers > 1)
            Fail(binding, machine->headerPlace, "a machine's header replaces the one header of [header] files, not several");
}

void OpenDLLs(Workspace& workspace, const Binding& binding, const BindingNotice& notice)
{
    LoadDLL(workspace, binding.dll);
    const std::string machine = OpenedMachineKey(workspace);
    // OpenedMachineKey reads what LoadDLL has just stored, so the check has to follow the load. It
    // is made just for a binding that has a file name, whose line the message can point at.
    if (!binding.file.empty() && machine != binding.first)
        Fail(binding, binding.dllPlace, binding.dll + " is a " + machine + " DLL");
    if (binding.other.empty())
        return;
    LoadOtherMachineDLL(workspace, binding.other);
    for (const std::string& line : MachinePairReportLines(workspace))
        notice(line);
}

// The units of base libraries, before each header: their types and constants
// are not declared again.
void UseBaseUnits(Workspace& workspace, const Binding& binding)
{
    try {
        UseUnits(workspace.Bindings, binding.uses);
    } catch (const Exception& error) {
        // Without a binding file there is no line to name, so the error goes on unchanged.
        if (binding.file.empty())
            throw;
        Fail(binding, binding.usesPlace, error.what());
    }
}

// Sources are taken in the order of the list. The base units are used again ahead of each header,
// and not at all when the binding has units alone.
void ReadSources(Workspace& workspace, const Binding& binding, const HeaderImport& importHeader,
                 const BindingNotice& notice)
{
    for (const UnitSource& source : binding.sources) {
        if (source.header) {
            UseBaseUnits(workspace, binding);
            importHeader(workspace, source.path, binding);
            continue;
        }
        const std::string unfound = UnfoundHeadingsNotice(ReadUnit(workspace, source.path, notice));
        if (!unfound.empty())
            notice(source.path + ": " + unfound);
    }
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns)
{
    for (const std::string& pattern : patterns)
        if (MatchesNamePattern(name, pattern))
            return true;
    return false;
}

// A row is written when an allow list (of names or of headers) takes it, or
// when there is none, and no block list leaves it out.
void ApplyExportLists(Workspace& workspace, const Binding& binding)
{
    DeclarationTable& table = workspace.Procs;
    const auto& headers = workspace.Bindings.declaringHeaders;
    const bool allowAll = binding.allow.empty() && binding.allowHeaders.empty();
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        const auto declared = headers.find(name);
        // An export that no header declares has an empty header here, which matches neither header
        // list. If allowHeaders is the one allow list given, such an export is therefore left out.
        const std::string header = declared == headers.end() ? std::string() : declared->second;
        const bool allowed = allowAll || MatchesAny(name, binding.allow) ||
                             (!header.empty() && MatchesAny(header, binding.allowHeaders));
        const bool blocked = MatchesAny(name, binding.block) || (!header.empty() && MatchesAny(header, binding.blockHeaders));
        // Blocking wins: a name found in both an allow and a block list is ignored.
        if (!allowed || blocked)
            table.SetCell(KindColumn, row, std::string(KindIgnore));
    }
}

void ApplyParameterModes(Workspace& workspace, int row, const Binding& binding, const RoutineBinding& routine)
{
    std::string text = workspace.Procs.Cell(ParmsColumn, row);
    // The modes are applied one at a time, each on the text the last one produced, so that a
    // failure can be reported at the line of its own parameter. The row is written back after the
    // loop, once they have all succeeded.
    for (const RoutineBinding::Parameter& parameter : routine.parameters) {
        try {
            text = WithParameterModes(text, {parameter.mode}, workspace.Bindings);
        } catch (const Exception& error) {
            Fail(binding, parameter.place, routine.exportName + ", " + error.what());
        }
    }
    workspace.Procs.SetCell(ParmsColumn, row, std::move(text));
}

void ApplyRoutines(Workspace& workspace, const Binding& binding, const BindingNotice& notice,
                   const std::vector<std::string>& goneRoutines)
{
    DeclarationTable& table = workspace.Procs;
    for (const RoutineBinding& routine : binding.routines) {
        const DeclarationTable::Match match = table.MatchName(routine.exportName);
        if (match.row < 0) {
            // The caller knows these names to be stale, so their choices are skipped without a
            // notice.
            if (std::find(goneRoutines.begin(), goneRoutines.end(), routine.exportName) != goneRoutines.end())
                continue;
            Fail(binding, routine.place, "no export is named " + routine.exportName);
        }
        if (match.caseTwins)
            notice(binding.file + ":" + std::to_string(routine.place.line) + ": " + routine.exportName +
                   " matches exports that differ only in case; applied to " + table.Cell(NameColumn, match.row));
        // Comes after the export lists, so a kind given here replaces the (Ignore) they may have
        // set on this row.
        if (routine.hasKind)
            table.SetCell(KindColumn, match.row, routine.kind);
        if (routine.hasParms)
            table.SetCell(ParmsColumn, match.row, routine.parms);
        // Must follow the `parms` step: the modes are worked into the text the row holds now, and
        // setting `parms` afterwards would wipe them out.
        ApplyParameterModes(workspace, match.row, binding, routine);
    }
}

}  // namespace

const char* OpenedMachineKey(const Workspace& workspace)
{
    // Any machine value other than I386 counts as win64.
    return workspace.Machine == pe::kMachineI386 ? "win32" : "win64";
}

Workspace MakeWorkspace(const Binding& binding, const HeaderImport& importHeader, const BindingNotice& notice,
                        const std::vector<std::string>& goneRoutines)
{
    // Done before any DLL is opened, as it needs nothing but the binding.
    CheckMachineHeaders(binding);
    Workspace workspace;
    OpenDLLs(workspace, binding, notice);
    ReadSources(workspace, binding, importHeader, notice);
    if (!binding.decls.empty())
        ApplyDeclarations(workspace.Procs, binding.decls, notice);
    // Has to run after the sources, because importing headers is what can fill declaringHeaders,
    // and after the declarations list, whose kinds it may overrule.
    ApplyExportLists(workspace, binding);
    ApplyRoutines(workspace, binding, notice, goneRoutines);
    if (!binding.unit.empty())
        workspace.DLLName = binding.unit;
    return workspace;
}

}  // namespace vintrel
