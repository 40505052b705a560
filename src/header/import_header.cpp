#include "header/import_header.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "header/c_types.h"
#include "header/export_match.h"
#include "header/macro_routine_text.h"
#include "header/header_target.h"
#include "naming/identifier_plan.h"
#include "naming/pascal_words.h"
#include "pascal_types/system_types.h"
#include "scanner/pe_layout.h"
#include "table/kinds.h"
#include "table/latin1_case.h"
#include "table/name_list.h"

namespace vintrel {

namespace {

// Written as Read takes a heading back (no blanks around the result type,
// every directive ended by ";"), so a unit built from the table reads back
// into the same texts.
std::string ParameterText(const DeclaredFunction& function)
{
    std::string text;
    for (const DeclaredParameter& parameter : function.parameters)
        text += (text.empty() ? "(" : "; ") + parameter.name + ": " + parameter.pascalType;
    if (!text.empty())
        text += ")";
    if (!function.resultType.empty())
        text += ":" + function.resultType;
    if (function.variadic)
        return text + "; cdecl; varargs;";
    return text + (function.convention == CallingConvention::StdCall ? "; stdcall;" : "; cdecl;");
}

const char* ConventionName(CallingConvention convention)
{
    return convention == CallingConvention::StdCall ? "stdcall" : convention == CallingConvention::Cdecl ? "cdecl" : "another convention";
}

// Why the exported name contradicts the declaration, or empty when it does not.
std::string DecorationMismatch(const DecoratedName& decorated, const DeclaredFunction& function)
{
    switch (decorated.decoration) {
    case Decoration::None: return {};
    case Decoration::StdCall:
        if (function.convention != CallingConvention::StdCall)
            return std::string("exported as stdcall, declared ") + ConventionName(function.convention);
        if (decorated.bytes != function.stackBytes)
            return "exported with " + std::to_string(decorated.bytes) + " bytes of parameters, declared with " +
                   std::to_string(function.stackBytes);
        return {};
    case Decoration::FastCall:
        return std::string("exported as fastcall, declared ") + ConventionName(function.convention);
    case Decoration::Cdecl:
        if (function.convention != CallingConvention::Cdecl)
            return std::string("exported as cdecl, declared ") + ConventionName(function.convention);
        return {};
    }
    return {};
}

// Why Pascal cannot declare the function soundly, or empty.
std::string Unsound(const DeclaredFunction& function)
{
    if (!function.problem.empty())
        return function.problem;
    if (function.convention == CallingConvention::Other)
        return "a calling convention with no Pascal directive";
    return {};
}

void FillRow(DeclarationTable& table, int row, const DeclaredFunction& function)
{
    table.SetCell(KindColumn, row, std::string(function.resultType.empty() ? KindProcedure : KindFunction));
    table.SetCell(ParmsColumn, row, ParameterText(function));
}

// The names a header's types and constants may not take: every row's, the
// unit's own in either form, and the System unit's types the unit uses.
std::vector<std::string> TakenNames(const Workspace& workspace)
{
    std::vector<std::string> taken = SystemTypeNames();
    for (const bool loader : {false, true}) {
        for (const std::string& name : OwnIdentifiers(UnitIdentifier(workspace), loader))
            taken.push_back(name);
    }
    for (int row = 1; row < workspace.Procs.RowCount(); ++row)
        taken.push_back(workspace.Procs.Cell(NameColumn, row));
    return taken;
}

// The C name of each filled row's function to its identifier, where both
// forms of the unit give it the same one (a routine made from a macro calls
// it by that name in either); in a unit for both machines, of the rows that
// `machine`'s DLL exports.
std::unordered_map<std::string, std::string> FilledIdentifiers(const Workspace& workspace,
                                                               const std::vector<std::pair<int, std::string>>& rows,
                                                               WindowsMachine machine)
{
    std::unordered_map<std::string, std::string> identifiers;
    const std::string unit = UnitIdentifier(workspace);
    const IdentifierPlan external(workspace.Procs, unit, false);
    const IdentifierPlan loader(workspace.Procs, unit, true);
    for (const auto& [row, cName] : rows) {
        if (workspace.Machines.Open() && !workspace.Machines.Row(row)[machine].Exported())
            continue;
        if (external.Identifier(row) == loader.Identifier(row))
            identifiers.emplace(cName, external.Identifier(row));
    }
    return identifiers;
}

// The names a routine made from a macro must not take, upper-cased: every
// row's identifier in either form, the loader's variable of each, and the
// unit's own names.
std::unordered_set<std::string> UnitNames(const Workspace& workspace)
{
    const std::string unit = UnitIdentifier(workspace);
    std::unordered_set<std::string> names;
    for (const bool loader : {false, true}) {
        for (const std::string& name : OwnIdentifiers(unit, loader))
            names.insert(UpperAscii(name));
        const IdentifierPlan plan(workspace.Procs, unit, loader);
        for (int row = 1; row < workspace.Procs.RowCount(); ++row) {
            names.insert(UpperAscii(plan.Identifier(row)));
            if (loader)
                names.insert(UpperAscii("_" + plan.Identifier(row)));
        }
    }
    return names;
}

// The routines a parse's macros give that call filled rows of `machine`'s DLL.
MacroRoutineTexts MacroRoutinesOf(const Workspace& workspace, const ParsedHeader& parsed,
                                  const std::vector<std::pair<int, std::string>>& filledRows, WindowsMachine machine)
{
    if (parsed.macroRoutines.empty())
        return MacroRoutineTextsFor(parsed.macroRoutines, {}, {});
    return MacroRoutineTextsFor(parsed.macroRoutines, FilledIdentifiers(workspace, filledRows, machine),
                                UnitNames(workspace));
}

// The header's macro routines that call filled rows go with the unit's
// bindings, for both machines where `other` is there; the others join the
// macros not written. The types they use, by machine.
std::array<std::vector<std::string>, 2> AddMacroRoutines(Workspace& workspace, ParsedHeader& parsed,
                                                         const ParsedHeader* other,
                                                         const std::vector<std::pair<int, std::string>>& filledRows,
                                                         WindowsMachine first, int& differing)
{
    HeaderBindings& bindings = workspace.Bindings;
    MacroRoutineTexts texts = MacroRoutinesOf(workspace, parsed, filledRows, first);
    std::array<std::vector<std::string>, 2> needs;
    needs[first] = std::move(texts.needs);
    if (other != nullptr) {
        MacroRoutineTexts otherTexts = MacroRoutinesOf(workspace, *other, filledRows, OtherMachine(first));
        texts.routines = MergeMacroRoutines(std::move(texts.routines), std::move(otherTexts.routines), first, differing);
        needs[OtherMachine(first)] = std::move(otherTexts.needs);
    }
    std::unordered_set<std::string> present;
    for (const PascalRoutine& routine : bindings.routines)
        present.insert(UpperAscii(routine.name));
    for (PascalRoutine& routine : texts.routines) {
        if (present.count(UpperAscii(routine.name)) == 0)
            bindings.routines.push_back(std::move(routine));
    }
    parsed.macrosWithArguments.insert(parsed.macrosWithArguments.end(), texts.notTranslated.begin(),
                                      texts.notTranslated.end());
    return needs;
}

// The constants of pointer and procedural types, but those whose names are
// there or in a used unit; how many were added.
int AddPointerConstants(HeaderBindings& bindings, std::vector<PointerConstant>& constants)
{
    std::unordered_set<std::string> present = UsedUnitNames(bindings);
    for (const PointerConstant& constant : bindings.pointerConstants)
        present.insert(UpperAscii(constant.name));
    int added = 0;
    for (PointerConstant& constant : constants) {
        if (present.insert(UpperAscii(constant.name)).second) {
            bindings.pointerConstants.push_back(std::move(constant));
            ++added;
        }
    }
    return added;
}

// "1 record", "2 records".
std::string Counted(int count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The header parsed for the other Windows machine: i686 beside x86_64 for
// the conventions, and either beside the other for a unit for both machines
// or for the typedefs the header chooses per machine, which a unit for one
// machine must keep from the other; none beside ARM64.
std::optional<ParsedHeader> OtherMachineParse(const Workspace& workspace, const std::string& headerPath,
                                              const HeaderOptions& options, const std::vector<std::string>& taken)
{
    if (workspace.Machine == pe::kMachineAmd64)
        return ParseHeader(headerPath, pe::kMachineI386, options, taken);
    if (workspace.Machine == pe::kMachineI386)
        return ParseHeader(headerPath, pe::kMachineAmd64, options, taken);
    return std::nullopt;
}

// The targets a unit's records are laid out for.
std::string LayoutTargets(const Workspace& workspace, const HeaderTarget& target)
{
    if (!workspace.Machines.Open())
        return target.triple;
    return std::string(TargetOfMachine(pe::kMachineI386).triple) + " and " + TargetOfMachine(pe::kMachineAmd64).triple;
}

// The machine of the DLL opened first, whether the other's is open beside
// it, the other machine's parse's functions by name, and the names (upper
// case) a typedef declared per machine may not take.
struct MachinesOfUnit {
    WindowsMachine first;
    bool both;
    std::unordered_map<std::string_view, const DeclaredFunction*> otherFunctions;
    std::unordered_set<std::string> usedNames;
};

std::unordered_map<std::string_view, const DeclaredFunction*> FunctionsByName(const std::optional<ParsedHeader>& parsed)
{
    std::unordered_map<std::string_view, const DeclaredFunction*> byName;
    if (parsed) {
        for (const DeclaredFunction& function : parsed->functions)
            byName.emplace(function.name, &function);
    }
    return byName;
}

std::unordered_set<std::string> UsedNames(const std::vector<std::string>& taken, const ParsedHeader& parsed)
{
    std::unordered_set<std::string> used;
    for (const std::string& name : taken)
        used.insert(UpperAscii(name));
    for (const TranslatedType& type : parsed.types)
        used.insert(UpperAscii(type.declaration.name));
    for (const PascalDeclaration& constant : parsed.constants)
        used.insert(UpperAscii(constant.name));
    return used;
}

bool FreeTypeName(const std::string& name, const MachinesOfUnit& machines)
{
    return IsIdentifierSyntax(name) && !IsReservedWord(name) && machines.usedNames.count(UpperAscii(name)) == 0;
}

// The function's text, right on both machines where the other machine's parse
// is there: its typedefs chosen per machine named, which `typedefs` receives.
// Nothing in a unit for both machines where the texts differ even so; a unit
// for one machine keeps its machine's text there, which `ownMachineText` notes.
std::optional<DeclaredFunction> TextFor(const DeclaredFunction& function, const MachinesOfUnit& machines,
                                        std::vector<MachineTypedef>& typedefs, bool& ownMachineText)
{
    const auto match = machines.otherFunctions.find(function.name);
    if (match == machines.otherFunctions.end())
        return function;
    std::vector<MachineTypedef> named;
    std::optional<DeclaredFunction> neutral =
        MachineNeutral(function, match->second, machines.first, named, ParameterText);
    for (const MachineTypedef& typedefType : named) {
        if (!FreeTypeName(typedefType.name, machines))
            neutral.reset();
    }
    if (!neutral && machines.both)
        return std::nullopt;
    if (!neutral) {
        ownMachineText = true;
        return function;
    }
    typedefs.insert(typedefs.end(), named.begin(), named.end());
    return neutral;
}

// A routine whose text differs between the machines even with the library's
// type names: the row gets win64's text, the bindings win32's beside it. Not
// where one machine's heading has a result and the other's none, as a row
// has one kind.
bool FillForEachMachine(Workspace& workspace, int row, const DeclaredFunction& function, const MachinesOfUnit& machines)
{
    const DeclaredFunction& other = *machines.otherFunctions.at(function.name);
    if (function.resultType.empty() != other.resultType.empty())
        return false;
    const DeclaredFunction& win64 = machines.first == Win64 ? function : other;
    const DeclaredFunction& win32 = machines.first == Win64 ? other : function;
    FillRow(workspace.Procs, row, win64);
    const std::string& parms = workspace.Procs.Cell(ParmsColumn, row);
    workspace.Bindings.win32Routines[workspace.Procs.Cell(NameColumn, row)] = {parms, ParameterText(win32)};
    return true;
}

// Fills the row with the function's text: one for both machines where it can
// be, else each machine's, which `branched` counts. False where neither is.
bool FillText(Workspace& workspace, int row, const DeclaredFunction& function, const MachinesOfUnit& machines,
              std::vector<MachineTypedef>& typedefs, bool& ownMachineText, int& branched)
{
    if (const std::optional<DeclaredFunction> text = TextFor(function, machines, typedefs, ownMachineText)) {
        FillRow(workspace.Procs, row, *text);
        workspace.Bindings.win32Routines.erase(workspace.Procs.Cell(NameColumn, row));
        return true;
    }
    if (!FillForEachMachine(workspace, row, function, machines))
        return false;
    ++branched;
    return true;
}

// The types the other machine's parse gives the filled routines (its own
// functions of their names) and its macro routines, as AddBindings selects
// them, which takes them out of `other`.
HeaderBindings OtherMachineSelection(ParsedHeader& other, const std::vector<const DeclaredFunction*>& filled,
                                     const MachinesOfUnit& machines, const std::string& targets,
                                     const std::vector<std::string>& needs, const std::vector<UsedUnit>& usedUnits)
{
    std::vector<const DeclaredFunction*> functions;
    for (const DeclaredFunction* function : filled) {
        const auto own = machines.otherFunctions.find(function->name);
        functions.push_back(own == machines.otherFunctions.end() ? function : own->second);
    }
    HeaderBindings selection;
    selection.usedUnits = usedUnits;  // what they declare is theirs on either machine
    AddBindings(selection, other, functions, targets, needs);
    return selection;
}

}  // namespace

HeaderReport ImportHeader(Workspace& workspace, const std::string& headerPath, const HeaderOptions& options)
{
    DeclarationTable& table = workspace.Procs;
    const HeaderTarget target = TargetOfMachine(workspace.Machine);
    const std::vector<std::string> taken = TakenNames(workspace);
    ParsedHeader parsed = ParseHeader(headerPath, workspace.Machine, options, taken);
    std::optional<ParsedHeader> other = OtherMachineParse(workspace, headerPath, options, taken);
    if (other && workspace.Machine == pe::kMachineAmd64)
        TakeWin32Conventions(parsed, *other);
    else if (other)
        TakeWin32Conventions(*other, parsed);
    std::unordered_map<std::string_view, const DeclaredFunction*> byName;
    for (const DeclaredFunction& function : parsed.functions)
        byName.emplace(function.name, &function);
    // A routine one machine's DLL alone exports may be declared for that machine alone.
    if (other && workspace.Machines.Open()) {
        for (const DeclaredFunction& function : other->functions)
            byName.emplace(function.name, &function);
    }
    const auto isDeclared = [&](std::string_view name) { return byName.count(name) != 0; };

    const MachinesOfUnit machines{workspace.Machine == pe::kMachineAmd64 ? Win64 : Win32, workspace.Machines.Open(),
                                  FunctionsByName(other), UsedNames(taken, parsed)};
    std::vector<MachineTypedef> typedefs;
    bool ownMachineTexts = false;  // a filled text the other machine's parse gives otherwise
    HeaderReport report;
    report.errors = std::move(parsed.errors);
    std::unordered_set<const DeclaredFunction*> matched;
    std::vector<const DeclaredFunction*> filled;
    std::vector<std::pair<int, std::string>> filledRows;  // with their functions' C names
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        const std::optional<DecoratedName> decorated =
            name.empty() ? std::nullopt : MatchExport(name, target.decoratedNames, isDeclared);
        if (!decorated) {
            if (!name.empty())
                report.notDeclared.push_back(name);
            continue;
        }
        const DeclaredFunction& function = *byName.at(decorated->cName);
        matched.insert(&function);
        ++report.declared;
        workspace.Bindings.declaringHeaders[name] = function.header;
        if (!function.error.empty()) {
            report.leftForErrors.push_back(name + ": " + function.error);
        } else if (const std::string mismatch = DecorationMismatch(*decorated, function); !mismatch.empty()) {
            report.mismatches.push_back(name + ": " + mismatch);
        } else if (const std::string unsound = Unsound(function); !unsound.empty()) {
            report.leftForUser.push_back(name + ": " + unsound);
        } else if (!FillText(workspace, row, function, machines, typedefs, ownMachineTexts,
                             report.differences.routines)) {
            report.leftForUser.push_back(name + ": its result is none on one machine and a value on the other");
            ++report.differences.routines;
        } else {
            if (!function.doc.empty())
                workspace.Bindings.routineDocs[name] = function.doc;
            filled.push_back(&function);
            filledRows.emplace_back(row, function.name);
            if (target.pointerBytes == 4 && function.resultRecordBytes > 4 && function.resultRecordBytes <= 8)
                report.delphiCare.push_back(name);
            ++report.filled;
        }
    }
    for (const DeclaredFunction& function : parsed.functions) {
        if (matched.count(&function) == 0 && !function.systemHeadersOnly)
            report.notExported.push_back(function.name);
    }
    const std::size_t routinesBefore = workspace.Bindings.routines.size();
    const ParsedHeader* otherOfUnit = other && machines.both ? &*other : nullptr;
    std::array<std::vector<std::string>, 2> needs = AddMacroRoutines(
        workspace, parsed, otherOfUnit, filledRows, machines.first, report.differences.macroRoutines);
    const int pointerConstants = AddPointerConstants(workspace.Bindings, parsed.pointerConstants);
    std::vector<std::string>& firstNeeds = needs[machines.first];
    firstNeeds.insert(firstNeeds.end(), parsed.pointerConstantNeeds.begin(), parsed.pointerConstantNeeds.end());
    for (std::size_t i = routinesBefore; i < workspace.Bindings.routines.size(); ++i) {
        const std::string& name = workspace.Bindings.routines[i].name;
        if (report.macroRoutines.empty() || report.macroRoutines.back() != name)
            report.macroRoutines.push_back(name);
    }
    const std::size_t firstNew = workspace.Bindings.types.size();
    const std::size_t firstNewConstant = workspace.Bindings.constants.size();
    report.written = AddBindings(workspace.Bindings, parsed, filled, LayoutTargets(workspace, target), firstNeeds);
    report.written.constants += pointerConstants;
    if (otherOfUnit != nullptr) {
        report.bothMachines = true;
        const MachineDifferences types = MergeOtherMachine(workspace.Bindings, firstNew, *other, machines.first);
        report.differences.records = types.records;
        report.differences.types = types.types;
        report.differences.constants =
            MergeOtherMachineConstants(workspace.Bindings, firstNewConstant, other->constants, machines.first);
        report.differences.types += AddOtherMachineTypes(
            workspace.Bindings, OtherMachineSelection(*other, filled, machines, LayoutTargets(workspace, target),
                                                      needs[OtherMachine(machines.first)],
                                                      workspace.Bindings.usedUnits),
            OtherMachine(machines.first));
    } else if (other) {
        NoteOneMachineTypedefs(workspace.Bindings, firstNew, *other, machines.first);
    }
    // After the merge, which looks for the header's own types only.
    const int machineTypedefs = AddMachineTypedefs(
        workspace.Bindings, typedefs, machines.both ? std::nullopt : std::optional<WindowsMachine>(machines.first));
    if (report.bothMachines)
        report.differences.types += machineTypedefs;
    // Such a text (a pointer to a typedef chosen under _WIN64) is wrong on
    // the other machine: the unit refuses it.
    if (ownMachineTexts)
        workspace.Bindings.oneMachineTexts = machines.first;
    report.macrosWithArguments = std::move(parsed.macrosWithArguments);
    report.macrosWithoutValue = std::move(parsed.macrosWithoutValue);
    return report;
}

std::vector<std::string> ReportLines(const std::string& headerPath, const HeaderReport& report)
{
    std::vector<std::string> lines;
    lines.push_back(headerPath + ": " + std::to_string(report.filled) + " of " + std::to_string(report.declared) +
                    " declared exports filled");
    if (!report.notDeclared.empty())
        lines.push_back("Exported names the header does not declare: " + CountAndFirstNames(report.notDeclared));
    if (!report.notExported.empty())
        lines.push_back("Functions the header declares that the DLL does not export: " +
                        CountAndFirstNames(report.notExported));
    for (const std::string& mismatch : report.mismatches)
        lines.push_back("Decoration mismatch, not filled: " + mismatch);
    for (const std::string& left : report.leftForUser)
        lines.push_back("Left for you: " + left);
    if (!report.delphiCare.empty())
        lines.push_back("Records of 5 to 8 bytes returned by value, which Delphi for 32-bit Windows takes through a "
                        "hidden pointer where C returns them in EDX:EAX (right in Free Pascal; in Delphi declare the "
                        "result Int64 and cast): " + CountAndFirstNames(report.delphiCare));
    const BindingCounts& w = report.written;
    if (w.records + w.pointers + w.callbacks + w.enumerations + w.constants > 0)
        lines.push_back("Written: " + Counted(w.records, "record") + ", " + Counted(w.pointers, "pointer type") + ", " +
                        Counted(w.callbacks, "callback type") + ", " + Counted(w.enumerations, "enumeration") + ", " +
                        Counted(w.constants, "constant"));
    if (!w.fromWindows.empty())
        lines.push_back("Types of the Windows unit, not declared again: " + CountAndFirstNames(w.fromWindows));
    if (!w.typesFromUsedUnits.empty())
        lines.push_back("Types of the used units, not declared again: " + CountAndFirstNames(w.typesFromUsedUnits));
    if (!w.constantsFromUsedUnits.empty())
        lines.push_back("Constants of the used units, not declared again: " +
                        CountAndFirstNames(w.constantsFromUsedUnits));
    if (!w.ownTypedefs.empty())
        lines.push_back("The library's own types under Windows' names, declared as C declares them: " +
                        CountAndFirstNames(w.ownTypedefs));
    for (const std::string& opaque : w.opaque)
        lines.push_back("Record written as bytes of C's size only: " + opaque);
    if (!report.macroRoutines.empty())
        lines.push_back("Macros with arguments written as routines: " + CountAndFirstNames(report.macroRoutines));
    if (!report.macrosWithArguments.empty())
        lines.push_back("Macros with arguments, not written: " + CountAndFirstNames(report.macrosWithArguments));
    if (!report.macrosWithoutValue.empty())
        lines.push_back("Macros without a constant value, not written: " + CountAndFirstNames(report.macrosWithoutValue));
    if (!report.leftForErrors.empty())
        lines.push_back("Not filled for errors in their declarations: " + std::to_string(report.leftForErrors.size()));
    for (const std::string& left : report.leftForErrors)
        lines.push_back("Error in the declaration, not filled: " + left);
    if (!report.errors.empty())
        lines.push_back(std::to_string(report.errors.size()) + " errors in the header, the first: " + report.errors.front());
    if (report.bothMachines) {
        const MachineDifferences& d = report.differences;
        lines.push_back("Differ between Win32 and Win64: " + Counted(d.routines, "routine") + ", " +
                        Counted(d.records, "record") + ", " + Counted(d.types, "type") + ", " +
                        Counted(d.constants, "constant") + ", " + Counted(d.macroRoutines, "macro routine") +
                        " (routines, records, types, constants and macro routines are declared for each machine)");
    }
    return lines;
}

}  // namespace vintrel
