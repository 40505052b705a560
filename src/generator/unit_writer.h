#pragma once

#include <string>
#include <vector>

#include "generator/line_sink.h"
#include "generator/unit_options.h"
#include "naming/identifier_plan.h"
#include "table/kinds.h"
#include "table/workspace.h"

namespace vintrel {

// What every block of a unit reads and where it writes: the workspace and
// options of the build, the unit's identifiers and the sink of its lines.
struct UnitWriter {
    const Workspace& workspace;
    const UnitOptions& options;
    // The unit's name and the stem of the identifiers it declares.
    const std::string& unit;
    const IdentifierPlan& identifiers;
    // Per row, in the loader form: whether it takes variable arguments (see
    // ImportedAtStart); empty in the external form.
    const std::vector<bool>& variadic;
    LineSink& out;

    const DeclarationTable& Table() const { return workspace.Procs; }
    const std::string& Stem() const { return unit; }
    const std::string& Kind(int row) const { return Table().Cell(KindColumn, row); }
    // The routine's name in the unit; ExportName is its name in the DLL.
    const std::string& Identifier(int row) const { return identifiers.Identifier(row); }
    const std::string& ExportName(int row) const { return Table().Cell(NameColumn, row); }
    // The file the unit imports from: DLLName as it is, with ".DLL".
    std::string LibraryFile() const { return workspace.DLLName + ".DLL"; }
};

// Calls `write(row)` for each routine row in row order. The header row takes
// part like any other; its kind matches no kind.
template <typename Write>
void ForEachRoutineRow(const UnitWriter& w, Write write)
{
    for (int row = 0; row < w.Table().RowCount(); ++row) {
        if (IsRoutineKind(w.Kind(row)))
            write(row);
    }
}

// Whether a loader unit declares the routine external instead of fetching it:
// variable arguments cannot pass through a procedural variable.
inline bool ImportedAtStart(const UnitWriter& w, int row)
{
    return static_cast<std::size_t>(row) < w.variadic.size() && w.variadic[static_cast<std::size_t>(row)];
}

// Per row, whether its parameter text takes variable arguments.
std::vector<bool> VariadicRows(const DeclarationTable& table);

// Calls `write(row)` for each routine row whose address the loader fetches.
template <typename Write>
void ForEachFetchedRow(const UnitWriter& w, Write write)
{
    ForEachRoutineRow(w, [&](int row) {
        if (!ImportedAtStart(w, row))
            write(row);
    });
}

int FetchedRowCount(const UnitWriter& w);

// A routine's external declaration in the implementation against `library`
// (the library constant, or a string of the file's name), with the index
// clause where Index is on (external form) or where its export name is
// longer than a string constant may be, else the name clause where the
// identifier is not the export name.
void WriteExternalDeclaration(const UnitWriter& w, int row, const std::string& library);

// The header's documentation in the unit's form, before a declaration
// indented by `indent`.
void WriteDoc(const UnitWriter& w, const DocLines& doc, std::string_view indent);

// The external form's uses clause: Windows when the header's bindings take
// types from the Windows unit, and the units the bindings use.
void WriteExternalUses(const UnitWriter& w);
// The units the bindings use, each after a comma, for the end of a uses clause.
std::string UsedUnitsAfterComma(const UnitWriter& w);

// The Const and Type sections a header gave (records, procedural types,
// constants), nothing when there are none.
void WriteBindingSections(const UnitWriter& w);

// The routines made from the header's macros that the unit writes: those
// that call one of its routines, or one of these written before them. A
// routine whose callee is gone (its row given another kind) is left out,
// its name added to `leftOut`, so the unit still compiles.
std::vector<const PascalRoutine*> WrittenMacroRoutines(const UnitWriter& w, std::vector<std::string>* leftOut = nullptr);

// The routines made from the header's macros: their headings at the end of
// the interface and their bodies at the end of the implementation, each
// block under MacroRoutinesComment.
void WriteMacroRoutineHeadings(const UnitWriter& w);
void WriteMacroRoutineBodies(const UnitWriter& w);

// External form: the library constant and each routine's external declaration.
void WriteLibraryConstantBlock(const UnitWriter& w);
void WriteExternalDeclarations(const UnitWriter& w);

// Loader form: the interface block, the availability check's heading after
// the routines', the loader block and each routine's wrapper.
void WriteLoaderInterfaceBlock(const UnitWriter& w);
void WriteAvailabilityCheckHeading(const UnitWriter& w);
void WriteLoaderBlock(const UnitWriter& w);
void WriteWrapper(const UnitWriter& w, int row);

}  // namespace vintrel
