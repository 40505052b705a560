#include "generator/machine_branches.h"
#include "generator/unit_writer.h"

namespace vintrel {

namespace {

// A type declared otherwise for each machine is a branch of both declarations.
void WriteSection(const UnitWriter& w, const char* keyword, const std::vector<PascalDeclaration>& declarations,
                  const std::unordered_map<std::string, std::vector<std::string>>& win32Lines = {})
{
    if (declarations.empty())
        return;
    w.out.AddLine(keyword);
    for (const PascalDeclaration& declaration : declarations) {
        const auto win32 = declaration.name.empty() ? win32Lines.end() : win32Lines.find(declaration.name);
        const bool branch = win32 != win32Lines.end();
        if (branch)
            w.out.AddLine(Win64Condition);
        for (const std::string& line : declaration.lines)
            w.out.AddLine(line);
        if (!branch)
            continue;
        w.out.AddLine("{$ELSE}");
        for (const std::string& line : win32->second)
            w.out.AddLine(line);
        w.out.AddLine("{$IFEND}");
    }
    w.out.AddLine("");
}

// Says which types the unit takes from the Windows unit, so a reader does
// not look for them below.
void WriteWindowsTypesComment(const UnitWriter& w)
{
    const std::vector<std::string>& names = w.workspace.Bindings.windowsTypes;
    if (names.empty())
        return;
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    w.out.AddLine("{ From the Windows unit: " + list + " }");
}

// Free Pascal's objfpc mode passes no Pointer where a procedural type is
// expected, so Free Pascal gets typed constants of the type; Delphi accepts
// no typecast to a procedural type in a constant, but passes a Pointer
// constant as any procedural or pointer type.
void WritePointerConstants(const UnitWriter& w)
{
    const std::vector<PointerConstant>& constants = w.workspace.Bindings.pointerConstants;
    if (constants.empty())
        return;
    w.out.AddLine("Const");
    w.out.AddLine(" {$IFDEF FPC}");
    for (const PointerConstant& constant : constants)
        w.out.AddLine({" ", constant.name, ": ", constant.type, " = ", constant.type, "(", constant.value, ");"});
    w.out.AddLine(" {$ELSE}");
    for (const PointerConstant& constant : constants)
        w.out.AddLine({" ", constant.name, " = ", constant.value, ";"});
    w.out.AddLine(" {$ENDIF}");
    w.out.AddLine("");
}

}  // namespace

std::string UsedUnitsAfterComma(const UnitWriter& w)
{
    std::string list;
    for (const UsedUnit& unit : w.workspace.Bindings.usedUnits)
        list += "," + unit.name;
    return list;
}

// The loader form uses Windows anyway; the external form only for the
// Windows unit's types, so a unit without them or used units keeps its bytes.
void WriteExternalUses(const UnitWriter& w)
{
    const bool windows = !w.workspace.Bindings.windowsTypes.empty();
    const std::string used = UsedUnitsAfterComma(w);
    if (windows || !used.empty())
        w.out.AddLine("Uses " + (windows ? "Windows" + used : used.substr(1)) + ";\r\n");
}

// Constants first: the types' sections never refer to them, but a reader
// looks for the values first.
void WriteBindingSections(const UnitWriter& w)
{
    const HeaderBindings& bindings = w.workspace.Bindings;
    WriteWindowsTypesComment(w);
    WriteSection(w, "Const", bindings.constants);
    WriteSection(w, "Type", bindings.types, bindings.win32Types);
    WritePointerConstants(w);
}

// Below the rows' routines, so the routines they call stand above them.
void WriteMacroRoutineHeadings(const UnitWriter& w)
{
    const std::vector<PascalRoutine>& routines = w.workspace.Bindings.routines;
    if (routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    for (const PascalRoutine& routine : routines)
        w.out.AddLine(routine.heading);
}

// Last in the implementation, each after its short heading.
void WriteMacroRoutineBodies(const UnitWriter& w)
{
    const std::vector<PascalRoutine>& routines = w.workspace.Bindings.routines;
    if (routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    for (const PascalRoutine& routine : routines) {
        w.out.AddLine(routine.heading.substr(0, routine.heading.find(' ')) + " " + routine.name + ";");
        for (const std::string& line : routine.body)
            w.out.AddLine(line);
        w.out.AddLine("");
    }
}

}  // namespace vintrel
