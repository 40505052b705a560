#include <charconv>

#include "generator/declaration_text.h"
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

// LIB: the stem with a to z in capitals, then "DLL"; "foo" gives "FOODLL".
std::string LibraryConstantName(const std::string& stem)
{
    std::string name = stem;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name + "DLL";
}

}  // namespace

void WriteLibraryConstantBlock(const UnitWriter& w)
{
    w.out.AddLine("Const");
    w.out.AddLine(" " + LibraryConstantName(w.Stem()) + "='" + w.Stem() + ".DLL';");
    w.out.AddLine("");
}

// The parameters stand only in the interface; stdcall goes before "external"
// unless the row names its own convention, the index clause after the
// library constant.
void WriteExternalDeclarations(const UnitWriter& w)
{
    const std::string library = LibraryConstantName(w.Stem());
    const bool index = w.options.UseIndex;
    ForEachRoutineRow(w, [&](int row) {
        const std::string ordinal = index ? OrdinalText(w.Table().Cell(IndexColumn, row), w.workspace.OrdinalBase) : "";
        const bool stdCall = w.options.UseStdCall && !EndsWithCallingConvention(w.Table().Cell(ParmsColumn, row));
        w.out.AddLine({w.Kind(row), " ", w.Name(row), ";", stdCall ? " stdcall;" : "", " external ",
                       library, index ? " index " : "", ordinal, ";"});
    });
}

}  // namespace vintrel
