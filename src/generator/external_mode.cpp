#include "generator/unit_writer.h"

namespace vintrel {

namespace {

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

// The parameters stand only in the interface; stdcall goes before "external",
// the index clause after the library constant.
void WriteExternalDeclarations(const UnitWriter& w)
{
    const std::string library = LibraryConstantName(w.Stem());
    const bool index = w.options.UseIndex;
    ForEachRoutineRow(w, [&](int row) {
        w.out.AddLine({w.Kind(row), " ", w.Name(row), ";", w.options.UseStdCall ? " stdcall;" : "", " external ",
                       library, index ? " index " : "",
                       index ? std::string_view(w.Table().Cell(IndexColumn, row)) : "", ";"});
    });
}

}  // namespace vintrel
