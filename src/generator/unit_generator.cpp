#include "generator/unit_generator.h"

#include "generator/declaration_text.h"
#include "generator/unit_writer.h"

namespace vintrel {

namespace {

void WriteHead(const UnitWriter& w)
{
    w.out.AddLine("{ Interface for " + w.workspace.CurrentDLL + " }");
    w.out.AddLine(std::string("{ This Unit was build with Vintrel322.EXE By Kestraven <") + BannerContact + "> }");
    w.out.AddLine("Unit " + w.Stem() + ";");
}

// The declarations and comment lines, mixed in the table's row order.
void WriteInterfacePass(const UnitWriter& w)
{
    const DeclarationTable& table = w.Table();
    for (int row = 0; row < table.RowCount(); ++row) {
        const std::string& kind = w.Kind(row);
        if (IsRoutineKind(kind))
            w.out.AddLine(kind + " " + w.Name(row) + Signature(table, row, w.options.UseStdCall));
        if (kind == KindComment)
            w.out.AddLine("{" + w.Name(row) + " " + table.Cell(ParmsColumn, row) + "}");
    }
}

void WriteImplementationPass(const UnitWriter& w)
{
    ForEachRoutineRow(w, [&](int row) {
        if (w.options.UseExternal)
            WriteExternalDeclaration(w, row);
        else
            WriteWrapper(w, row);
    });
}

}  // namespace

std::string GenerateUnit(const Workspace& workspace, const UnitOptions& options)
{
    LineSink out;
    const UnitWriter w{workspace, options, out};

    WriteHead(w);
    out.AddLine("\r\nInterface\r\n");
    if (!options.UseExternal)
        WriteLoaderInterfaceBlock(w);
    WriteInterfacePass(w);
    out.AddLine("\r\nImplementation\r\n");
    if (options.UseExternal)
        WriteLibraryConstantBlock(w);
    else
        WriteLoaderBlock(w);
    WriteImplementationPass(w);
    out.AddLine("\r\nend.");
    return out.Take();
}

}  // namespace vintrel
