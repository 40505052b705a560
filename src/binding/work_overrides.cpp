/*
 * Works out which routine choices a binding needs to turn its freshly made table into an edited
 * one. OverridesOfWork makes the workspace without choices, and again with the earlier choices
 * that still find an export. It then goes through the edited table row by row: differences from
 * the first workspace become overrides, while the second shows whether an earlier choice still
 * makes the row's parameter text. BindingOfWork builds the binding's other side: its files,
 * machine and sources.
 */
#include "binding/work_overrides.h"

#include <algorithm>
#include <optional>

#include "core/exception.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// The binding's choice applied to `row`, if any.
const RoutineBinding* ChoiceForRow(const std::vector<RoutineBinding>& routines, const DeclarationTable& table,
                                   int row)
{
    // The first choice that matches the row wins. The result points into `routines`, which must
    // stay unchanged while it is used.
    for (const RoutineBinding& routine : routines)
        if (table.MatchName(routine.exportName).row == row)
            return &routine;
    return nullptr;
}

// A choice dropped here gets no override later, as overrides are made only from rows.
std::vector<RoutineBinding> ChoicesForExports(const std::vector<RoutineBinding>& routines,
                                              const DeclarationTable& table)
{
    std::vector<RoutineBinding> found;
    for (const RoutineBinding& routine : routines)
        if (table.MatchName(routine.exportName).row >= 0)
            found.push_back(routine);
    return found;
}

// A row's entry: its kind and text where `work` differs from `given`, the
// earlier choice's modes where they still make the text.
RoutineBinding RowOverride(const DeclarationTable& work, const DeclarationTable& given, const Workspace* chosen,
                           const RoutineBinding* earlier, int row)
{
    RoutineBinding entry;
    entry.exportName = earlier ? earlier->exportName : work.Cell(NameColumn, row);
    if (earlier)
        entry.pascalName = earlier->pascalName;
    const std::string& kind = work.Cell(KindColumn, row);
    // An earlier kind is not carried over: if the row now has the kind it gets without choices, no
    // override is needed.
    if (kind != given.Cell(KindColumn, row)) {
        entry.hasKind = true;
        // A binding has no empty kind: a row left without one is not written either.
        entry.kind = kind.empty() ? std::string(KindIgnore) : kind;
    }
    const std::string& parms = work.Cell(ParmsColumn, row);
    const bool earlierText = earlier && (earlier->hasParms || !earlier->parameters.empty());
    // The cell holds only finished text, not the modes that made it. Text equal to what the
    // earlier choices produce therefore keeps that choice's modes; edited text is stored whole as
    // `parms`, and text put back to the given one needs neither.
    if (earlierText && chosen && parms == chosen->Procs.Cell(ParmsColumn, row)) {
        entry.hasParms = earlier->hasParms;
        entry.parms = earlier->parms;
        entry.parameters = earlier->parameters;
    } else if (parms != given.Cell(ParmsColumn, row)) {
        entry.hasParms = true;
        entry.parms = parms;
    }
    return entry;
}

bool ChoosesAnything(const RoutineBinding& entry)
{
    return entry.hasKind || entry.hasParms || !entry.parameters.empty() || !entry.pascalName.empty();
}

}  // namespace

Binding BindingOfWork(const std::optional<Binding>& opened, const std::string& file, const Workspace& workspace,
                      const std::string& dll, const std::string& other, std::vector<UnitSource> sources)
{
    // Whatever an opened binding holds beyond the fields set below, its routines among them, is
    // carried over.
    Binding binding = opened.value_or(Binding{});
    binding.file = file;
    binding.dll = dll;
    binding.other = other;
    binding.first = OpenedMachineKey(workspace);
    binding.sources = std::move(sources);
    // Sources without `header` come first, and both parts keep their given order.
    std::stable_partition(binding.sources.begin(), binding.sources.end(),
                          [](const UnitSource& source) { return !source.header; });
    return binding;
}

std::vector<RoutineBinding> OverridesOfWork(const Binding& binding, const DeclarationTable& work,
                                            const HeaderImport& importHeader)
{
    const auto quiet = [](const std::string&) {};
    Binding without = binding;
    without.routines.clear();
    const Workspace given = MakeWorkspace(without, importHeader, quiet);
    // The row counts must agree before the loop reads both tables by the same row number.
    if (given.Procs.RowCount() != work.RowCount())
        throw Exception("The table does not hold the rows of " + binding.dll);
    without.routines = ChoicesForExports(binding.routines, given.Procs);
    // Stays empty when no earlier choice is left, which spares a second import; RowOverride then
    // gets null.
    std::optional<Workspace> chosen;
    if (!without.routines.empty())
        chosen = MakeWorkspace(without, importHeader, quiet);

    std::vector<RoutineBinding> overrides;
    for (int row = 1; row < work.RowCount(); ++row) {
        // Rows are paired by number alone, so a differing name would give one routine's changes to
        // another.
        if (work.Cell(NameColumn, row) != given.Procs.Cell(NameColumn, row))
            throw Exception("The table does not hold the rows of " + binding.dll);
        const RoutineBinding* earlier = ChoiceForRow(without.routines, given.Procs, row);
        RoutineBinding entry = RowOverride(work, given.Procs, chosen ? &*chosen : nullptr, earlier, row);
        if (ChoosesAnything(entry))
            overrides.push_back(std::move(entry));
    }
    return overrides;
}

}  // namespace vintrel
