#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "generator/machine_branches.h"
#include "generator/unit_writer.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// The lines of a declaration with each field's documentation before the
// first line that declares the field ("  name: type;").
void WriteLinesWithFieldDocs(const UnitWriter& w, const PascalDeclaration& declaration)
{
    if (declaration.fieldDocs.empty() || w.options.Doc == DocForm::None) {
        for (const std::string& line : declaration.lines)
            w.out.AddLine(line);
        return;
    }
    std::vector<bool> written(declaration.fieldDocs.size(), false);
    for (const std::string& line : declaration.lines) {
        for (std::size_t i = 0; i < declaration.fieldDocs.size(); ++i) {
            const std::string& field = declaration.fieldDocs[i].first;
            if (!written[i] && line.starts_with("  ") && line.compare(2, field.size(), field) == 0 &&
                line.compare(2 + field.size(), 1, ":") == 0) {
                WriteDoc(w, declaration.fieldDocs[i].second, "  ");
                written[i] = true;
            }
        }
        w.out.AddLine(line);
    }
}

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
        WriteDoc(w, declaration.doc, " ");
        if (only == onlyOn.end() && win32 == win32Lines.end()) {
            WriteLinesWithFieldDocs(w, declaration);
            continue;
        }
        // Field comments in the first branch only, so the unit carries each once.
        const bool win64Lines = only == onlyOn.end() || only->second == Win64;
        w.out.AddLine(win64Lines ? Win64Condition : Win32Condition);
        WriteLinesWithFieldDocs(w, declaration);
        if (win32 != win32Lines.end()) {
            w.out.AddLine("{$ELSE}");
            for (const std::string& line : win32->second)
                w.out.AddLine(line);
        }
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

// The routine a macro's routine calls: the first identifier of its call
// line ("  Result:=NAME(...);" or "  NAME(...);").
std::string CalleeOf(const PascalRoutine& routine)
{
    for (const std::string& line : routine.body) {
        std::string_view call = line;
        call.remove_prefix(std::min(call.find_first_not_of(' '), call.size()));
        if (call.size() >= 8 && EqualAsciiCaseBlind(call.substr(0, 8), "RESULT:="))
            call.remove_prefix(8);
        std::size_t end = 0;
        while (end < call.size() && (std::isalnum(static_cast<unsigned char>(call[end])) != 0 || call[end] == '_'))
            ++end;
        if (end > 0 && !EqualAsciiCaseBlind(call.substr(0, end), "BEGIN") &&
            !EqualAsciiCaseBlind(call.substr(0, end), "END"))
            return std::string(call.substr(0, end));
    }
    return {};
}

}  // namespace

void WriteDoc(const UnitWriter& w, const DocLines& doc, std::string_view indent)
{
    for (const std::string& line : DocCommentLines(doc, w.options.Doc, indent))
        w.out.AddWholeLine(line);
}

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
    WriteSection(w, "Const", bindings.constants, bindings.win32Constants);
    WriteSection(w, "Type", bindings.types, bindings.win32Types);
    WritePointerConstants(w);
}

std::vector<const PascalRoutine*> WrittenMacroRoutines(const UnitWriter& w, std::vector<std::string>* leftOut)
{
    std::unordered_set<std::string> routines;
    ForEachRoutineRow(w, [&](int row) { routines.insert(UpperAscii(w.Identifier(row))); });
    std::vector<const PascalRoutine*> written;
    for (const PascalRoutine& routine : w.workspace.Bindings.routines) {
        if (routines.count(UpperAscii(CalleeOf(routine))) == 0) {
            if (leftOut != nullptr)
                leftOut->push_back(routine.name);
            continue;
        }
        written.push_back(&routine);
        routines.insert(UpperAscii(routine.name));
    }
    return written;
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
void WriteRoutines(const UnitWriter& w, const std::vector<const PascalRoutine*>& routines, LinesOf linesOf,
                   Twins twins)
{
    const std::vector<std::string> none;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const PascalRoutine& routine = *routines[i];
        const std::vector<std::string> lines = linesOf(routine);
        const bool twin = routine.machine && i + 1 < routines.size() && routines[i + 1]->name == routine.name;
        const std::vector<std::string> twinLines = twin ? linesOf(*routines[++i]) : none;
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
    const std::vector<const PascalRoutine*> routines = WrittenMacroRoutines(w);
    if (routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    WriteRoutines(w, routines, [](const PascalRoutine& routine) { return std::vector<std::string>{routine.heading}; },
                  Twins::Branched);
}

// Last in the implementation, each after its short heading.
void WriteMacroRoutineBodies(const UnitWriter& w)
{
    const std::vector<const PascalRoutine*> routines = WrittenMacroRoutines(w);
    if (routines.empty())
        return;
    w.out.AddLine("");
    w.out.AddLine(MacroRoutinesComment);
    WriteRoutines(w, routines,
                  [](const PascalRoutine& routine) {
                      std::vector<std::string> lines = {
                          routine.heading.substr(0, routine.heading.find(' ')) + " " + routine.name + ";"};
                      lines.insert(lines.end(), routine.body.begin(), routine.body.end());
                      return lines;
                  },
                  Twins::OnceWhereAlike);
}

}  // namespace vintrel
