#include "generator/machine_branches.h"
#include "generator/unit_writer.h"

namespace vintrel {

namespace {

// A declaration made otherwise for each machine is a branch of both, one
// that only one machine's parse made a branch of that machine alone.
void WriteSection(const UnitWriter& w, const char* keyword, const std::vector<PascalDeclaration>& declarations,
                  const std::unordered_map<std::string, std::vector<std::string>>& win32Lines)
{
    if (declarations.empty())
        return;
    const auto& onlyOn = w.workspace.Bindings.onlyOn;
    w.out.AddLine(keyword);
    for (const PascalDeclaration& declaration : declarations) {
        const auto only = declaration.name.empty() ? onlyOn.end() : onlyOn.find(declaration.name);
        const auto win32 = declaration.name.empty() ? win32Lines.end() : win32Lines.find(declaration.name);
        if (only != onlyOn.end()) {
            const std::vector<std::string> none;
            WriteMachineBranch(w, only->second == Win64 ? declaration.lines : none,
                               only->second == Win32 ? declaration.lines : none);
        } else if (win32 != win32Lines.end()) {
            WriteMachineBranch(w, declaration.lines, win32->second);
        } else {
            for (const std::string& line : declaration.lines)
                w.out.AddLine(line);
        }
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

// The loader form uses Windows anyway; the external form only for the
// Windows unit's types, so a unit without them keeps its bytes.
void WriteWindowsUses(const UnitWriter& w)
{
    if (w.options.UseExternal && !w.workspace.Bindings.windowsTypes.empty())
        w.out.AddLine("Uses Windows;\r\n");
}

// Constants first: the types' sections never refer to them, but a reader
// looks for the values first.
void WriteBindingSections(const UnitWriter& w)
{
    const HeaderBindings& bindings = w.workspace.Bindings;
    WriteWindowsTypesComment(w);
    WriteSection(w, "Const", bindings.constants, bindings.win32Constants);
    WriteSection(w, "Type", bindings.types, bindings.win32Types);
    WritePointerConstants(w);
}

// How a routine's lines stand beside those of its twin (a routine of the
// same name for the other machine): in a branch always (headings, so Read
// knows two routines), or once where they are alike (bodies). The bodies
// take an empty line after each routine or branch.
enum class Twins { Branched, OnceWhereAlike };

// Writes `linesOf(routine)` for each routine: as they are for one right on
// both machines, else in a branch, a routine of each machine (win64's first)
// beside its twin.
template <typename LinesOf>
void WriteRoutines(const UnitWriter& w, LinesOf linesOf, Twins twins)
{
    const std::vector<PascalRoutine>& routines = w.workspace.Bindings.routines;
    const std::vector<std::string> none;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const PascalRoutine& routine = routines[i];
        const std::vector<std::string> lines = linesOf(routine);
        const bool twin = routine.machine && i + 1 < routines.size() && routines[i + 1].name == routine.name;
        const std::vector<std::string> twinLines = twin ? linesOf(routines[++i]) : none;
        if (!routine.machine || (twin && twins == Twins::OnceWhereAlike && lines == twinLines)) {
            for (const std::string& line : lines)
                w.out.AddLine(line);
        } else if (twin) {
            WriteMachineBranch(w, lines, twinLines);
        } else {
            WriteMachineBranch(w, *routine.machine == Win64 ? lines : none, *routine.machine == Win32 ? lines : none);
        }
        if (twins == Twins::OnceWhereAlike)
            w.out.AddLine("");
    }
}

// Below the rows' routines, so the routines they call stand above them.
void WriteMacroRoutineHeadings(const UnitWriter& w)
{
    if (w.workspace.Bindings.routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    WriteRoutines(w, [](const PascalRoutine& routine) { return std::vector<std::string>{routine.heading}; },
                  Twins::Branched);
}

// Last in the implementation, each after its short heading.
void WriteMacroRoutineBodies(const UnitWriter& w)
{
    if (w.workspace.Bindings.routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    WriteRoutines(w,
                  [](const PascalRoutine& routine) {
                      std::vector<std::string> lines = {
                          routine.heading.substr(0, routine.heading.find(' ')) + " " + routine.name + ";"};
                      lines.insert(lines.end(), routine.body.begin(), routine.body.end());
                      return lines;
                  },
                  Twins::OnceWhereAlike);
}

}  // namespace vintrel
