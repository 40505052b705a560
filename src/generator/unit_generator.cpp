#include "generator/unit_generator.h"

#include "generator/declaration_text.h"
#include "generator/machine_branches.h"
#include "generator/pascal_text.h"
#include "generator/unit_writer.h"
#include "pascal_types/unknown_types.h"

namespace vintrel {

namespace {

void WriteHead(const UnitWriter& w)
{
    w.out.AddLine(PascalComment(" Interface for " + w.workspace.CurrentDLL + " "));
    w.out.AddLine(std::string("{ This Unit was build with Vintrel322.EXE By Kestraven <") + BannerContact + "> }");
    w.out.AddLine("Unit " + w.Stem() + ";");
    if (w.options.UseFpcMode)
        w.out.AddLine("{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}");
    WriteOtherMachineGuard(w);
}

// Above the "Exported as" line, which Read looks for just before the heading.
void WriteRoutineDoc(const UnitWriter& w, int row)
{
    const auto& docs = w.workspace.Bindings.routineDocs;
    if (docs.empty())
        return;
    if (const auto doc = docs.find(w.ExportName(row)); doc != docs.end())
        WriteDoc(w, doc->second, "");
}

// A heading that differs between the machines, in a branch with its
// "Exported as" line in each part, so Read finds each part's row by it.
void WriteHeadingOnEachMachine(const UnitWriter& w, int row)
{
    WriteMachineLines(w, row, [&](WindowsMachine machine) {
        std::vector<std::string> lines;
        if (w.identifiers.Renamed(row))
            lines.push_back(PascalComment(" Exported as " + w.ExportName(row) + " "));
        lines.push_back(w.Kind(row) + " " + w.Identifier(row) + Signature(ParmsOn(w, row, machine), w.options.UseStdCall));
        return lines;
    });
}

// The declarations and comment lines, mixed in the table's row order. A
// routine whose identifier is not its export name has that name in a comment
// line above it.
void WriteInterfacePass(const UnitWriter& w)
{
    const DeclarationTable& table = w.Table();
    for (int row = 0; row < table.RowCount(); ++row) {
        const std::string& kind = w.Kind(row);
        if (IsRoutineKind(kind)) {
            WriteOnItsMachines(w, row, [&] {
                WriteRoutineDoc(w, row);
                if (HeadingDiffersOnMachines(w, row)) {
                    WriteHeadingOnEachMachine(w, row);
                    return;
                }
                if (w.identifiers.Renamed(row))
                    w.out.AddLine(PascalComment(" Exported as " + w.ExportName(row) + " "));
                w.out.AddLine({kind, " ", w.Identifier(row), Signature(table, row, w.options.UseStdCall)});
            }, BranchNote::Say);
        }
        if (kind == KindComment)
            w.out.AddLine(PascalComment(w.ExportName(row) + " " + table.Cell(ParmsColumn, row)));
    }
}

// A little more than the unit will hold, so that its buffer is allocated once
// and only the pages it fills are touched. A routine's interface line (and in
// loader mode its variable line) holds its name and parameters; its other
// lines hold the name (the loader's fetch line twice, its wrapper's test
// four times), the stem and fixed text.
std::size_t SizeGuess(const UnitWriter& w)
{
    const bool loader = !w.options.UseExternal;
    const std::size_t stem = w.Stem().size();
    std::size_t bytes = 4096 + 16 * stem;
    for (int row = 0; row < w.Table().RowCount(); ++row) {
        const std::size_t name = w.ExportName(row).size();
        const std::size_t parms = w.Table().Cell(ParmsColumn, row).size();
        // With the kind, stdcall, line breaks and the line end.
        const std::size_t declaration = name + parms + parms / 32 + 40;
        if (IsRoutineKind(w.Kind(row)))
            bytes += loader ? 2 * declaration + 8 * name + parms + 3 * stem + 128 : declaration + name + stem + 64;
        else if (w.Kind(row) == KindComment)
            bytes += declaration;
    }
    return bytes;
}

int ImportedAtStartCount(const UnitWriter& w)
{
    int count = 0;
    ForEachRoutineRow(w, [&](int row) { count += ImportedAtStart(w, row) ? 1 : 0; });
    return count;
}

void WriteImplementationPass(const UnitWriter& w)
{
    if (w.options.UseExternal)
        WriteExternalDeclarations(w);
    else
        ForEachRoutineRow(w, [&](int row) { WriteOnItsMachines(w, row, [&] { WriteWrapper(w, row); }); });
}

}  // namespace

std::string GenerateUnit(const Workspace& workspace, const UnitOptions& options, UnitNotes* notes)
{
    LineSink out;
    const std::string unit = UnitIdentifier(workspace);
    const IdentifierPlan identifiers(workspace.Procs, unit, !options.UseExternal, options.ChosenIdentifiers);
    const std::vector<bool> variadic = options.UseExternal ? std::vector<bool>() : VariadicRows(workspace.Procs);
    const UnitWriter w{workspace, options, unit, identifiers, variadic, out};
    if (notes != nullptr)
        *notes = {unit, identifiers.RenamedRoutineCount(), options.UseExternal ? 0 : ImportedAtStartCount(w),
                  UnknownTypes(workspace, !options.UseExternal), {}};
    if (notes != nullptr)
        WrittenMacroRoutines(w, &notes->macroRoutinesLeftOut);
    out.Reserve(SizeGuess(w));

    WriteHead(w);
    out.AddLine("\r\nInterface\r\n");
    if (!options.UseExternal)
        WriteLoaderInterfaceBlock(w);
    if (options.UseExternal)
        WriteExternalUses(w);
    WriteBindingSections(w);
    WriteInterfacePass(w);
    if (!options.UseExternal)
        WriteAvailabilityCheckHeading(w);
    WriteMacroRoutineHeadings(w);
    out.AddLine("\r\nImplementation\r\n");
    if (options.UseExternal)
        WriteLibraryConstantBlock(w);
    else
        WriteLoaderBlock(w);
    WriteImplementationPass(w);
    WriteMacroRoutineBodies(w);
    out.AddLine("\r\nend.");
    return out.Take();
}

std::string MacroRoutinesLeftOutNote(const UnitNotes& notes)
{
    const std::vector<std::string>& names = notes.macroRoutinesLeftOut;
    if (names.empty())
        return {};
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return std::to_string(names.size()) + (names.size() == 1 ? " routine" : " routines") +
           " made from the header's macros not written, as what " + (names.size() == 1 ? "it calls is" : "they call is") +
           " no routine of the unit: " + list;
}

std::string ImportedAtStartNote(const UnitNotes& notes)
{
    const int count = notes.importedAtStart;
    if (count == 0)
        return {};
    return std::to_string(count) + (count == 1 ? " routine takes" : " routines take") +
           " variable arguments, which a procedural variable cannot pass on: the loader unit declares " +
           (count == 1 ? "it" : "them") + " external, so a program that calls " + (count == 1 ? "it" : "one") +
           " needs the DLL to start";
}

}  // namespace vintrel
