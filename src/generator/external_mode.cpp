#include <charconv>

#include "generator/declaration_text.h"
#include "generator/machine_branches.h"
#include "generator/pascal_text.h"
#include "generator/unit_writer.h"

namespace vintrel {

namespace {

// `index N` imports the routine whose ordinal is N: the Index column's entry
// plus the DLL's ordinal base. A base of 0 keeps the cell's text as it is.
std::string OrdinalText(std::string_view indexCell, std::uint32_t base)
{
    std::uint64_t entry = 0;
    const auto [end, error] = std::from_chars(indexCell.data(), indexCell.data() + indexCell.size(), entry);
    if (base == 0 || error != std::errc() || end != indexCell.data() + indexCell.size())
        return std::string(indexCell);
    return std::to_string(entry + base);
}

// What follows the library: the index clause, or for a routine whose
// identifier is not its export name, the name clause; else nothing. A name
// longer than a string constant may be is imported by its ordinal.
std::string ImportClause(const UnitWriter& w, int row, const ImportTarget& target)
{
    const bool byIndex = w.options.UseExternal && w.options.UseIndex;
    if (byIndex || target.exportName.size() > LongestStringLiteral)
        return " index " + OrdinalText(target.indexCell, target.ordinalBase);
    if (w.Identifier(row) != target.exportName)
        return " name " + PascalString(target.exportName);
    return {};
}

// The export the one DLL of a one-machine unit has.
ImportTarget OpenedDLLTarget(const UnitWriter& w, int row)
{
    return {w.ExportName(row), w.Table().Cell(IndexColumn, row), w.workspace.OrdinalBase};
}

}  // namespace

// A unit for both machines whose DLLs have two names names each machine's.
void WriteLibraryConstantBlock(const UnitWriter& w)
{
    w.out.AddLine("Const");
    WriteLibraryLine(w, [&](const std::string& file) {
        return " " + LibraryConstantName(w.Stem()) + "=" + PascalString(file) + ";";
    });
    w.out.AddLine("");
}

// The parameters stand only in the interface; stdcall goes before "external"
// unless the row names its own convention, the index or name clause after the
// library.
// In a unit for both machines the import clause follows each machine's DLL.
void WriteExternalDeclaration(const UnitWriter& w, int row, const std::string& library)
{
    const bool stdCall = TakesStdCallOption(w.Table().Cell(ParmsColumn, row), w.options.UseStdCall);
    const auto lineFor = [&](const ImportTarget& target) {
        return w.Kind(row) + " " + w.Identifier(row) + ";" + (stdCall ? " stdcall;" : "") + " external " + library +
               ImportClause(w, row, target) + ";";
    };
    if (!ForBothMachines(w)) {
        w.out.AddLine(lineFor(OpenedDLLTarget(w, row)));
        return;
    }
    WriteMachineLine(w, row, [&](WindowsMachine machine) { return lineFor(ImportTargetOn(w, row, machine)); });
}

void WriteExternalDeclarations(const UnitWriter& w)
{
    const std::string library = LibraryConstantName(w.Stem());
    ForEachRoutineRow(w, [&](int row) { WriteOnItsMachines(w, row, [&] { WriteExternalDeclaration(w, row, library); }); });
}

}  // namespace vintrel
