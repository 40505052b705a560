#include <charconv>

#include "generator/declaration_text.h"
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
std::string ImportClause(const UnitWriter& w, int row)
{
    const bool byIndex = w.options.UseExternal && w.options.UseIndex;
    if (byIndex || w.ExportName(row).size() > LongestStringLiteral)
        return " index " + OrdinalText(w.Table().Cell(IndexColumn, row), w.workspace.OrdinalBase);
    if (w.identifiers.Renamed(row))
        return " name " + PascalString(w.ExportName(row));
    return {};
}

}  // namespace

void WriteLibraryConstantBlock(const UnitWriter& w)
{
    w.out.AddLine("Const");
    w.out.AddLine(" " + LibraryConstantName(w.Stem()) + "=" + PascalString(w.LibraryFile()) + ";");
    w.out.AddLine("");
}

// The parameters stand only in the interface; stdcall goes before "external"
// unless the row names its own convention, the index or name clause after the
// library.
void WriteExternalDeclaration(const UnitWriter& w, int row, const std::string& library)
{
    const bool stdCall = TakesStdCallOption(w.Table().Cell(ParmsColumn, row), w.options.UseStdCall);
    w.out.AddLine({w.Kind(row), " ", w.Identifier(row), ";", stdCall ? " stdcall;" : "", " external ", library,
                   ImportClause(w, row), ";"});
}

void WriteExternalDeclarations(const UnitWriter& w)
{
    const std::string library = LibraryConstantName(w.Stem());
    ForEachRoutineRow(w, [&](int row) { WriteExternalDeclaration(w, row, library); });
}

}  // namespace vintrel
