/*
 * Brings the parses of one header for 64-bit and 32-bit Windows together into a single set of
 * Pascal declarations. Declarations are paired by name: equal text is kept once, differing text is
 * split with the Win64 lines in the declaration and the Win32 lines in a side map of the bindings,
 * and a name found on one side is marked in onlyOn. The merging functions edit HeaderBindings in
 * place, starting at an index so that earlier entries stay as they were, and return what differed
 * for the report. Functions take another route: their differing types are replaced by a shared
 * typedef name, and the typedefs collected that way are declared afterwards for both machines or
 * for one.
 */
#include "header/machine_merge.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "header/binding_selection.h"
#include "header/record_layout.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// The lines with every stdcall written as cdecl: two callback types alike
// but for the convention that i686 has and x86_64 has not.
std::vector<std::string> WithoutConvention(std::vector<std::string> lines)
{
    // Both semicolons belong to the pattern, so a name that merely contains the word is not
    // touched.
    constexpr std::string_view stdCall = "; stdcall;";
    for (std::string& line : lines) {
        // The search resumes at the replaced text rather than after it, because its closing
        // semicolon may open the next match. It ends because the replacement holds no match
        // itself.
        for (std::size_t at = line.find(stdCall); at != std::string::npos; at = line.find(stdCall, at))
            line.replace(at, stdCall.size(), "; cdecl;");
    }
    return lines;
}

// Indexes items by name. The map points into the vector, so the vector must outlive the map and
// must not grow or shrink while the map is used. Of several items with one name, emplace keeps the
// first.
template <typename Item, typename NameOf>
std::unordered_map<std::string, const Item*> ByName(const std::vector<Item>& items, NameOf nameOf)
{
    std::unordered_map<std::string, const Item*> byName;
    for (const Item& item : items)
        byName.emplace(nameOf(item), &item);
    return byName;
}

const char* MachineBits(WindowsMachine machine)
{
    return machine == Win64 ? "64" : "32";
}

std::unordered_map<std::string, const TranslatedType*> TypesByName(const ParsedHeader& parsed)
{
    return ByName(parsed.types, [](const TranslatedType& type) { return type.declaration.name; });
}

// A record's lines without those of one machine alone.
std::vector<std::string> Layout(const std::vector<std::string>& lines)
{
    // Two records whose remaining lines are equal have the same fields as far as the Pascal text
    // shows, even when their sizes differ between the machines.
    std::vector<std::string> layout;
    for (const std::string& line : lines) {
        if (!IsRecordSizeCheck(line) && !IsRecordMachineNote(line))
            layout.push_back(line);
    }
    return layout;
}

// The record's layout, then both machines' size checks.
std::vector<std::string> WithBothSizeChecks(const std::vector<std::string>& first, const std::vector<std::string>& other)
{
    // At most one check is taken from each parse, the first machine's before the other's; a parse
    // without a check adds nothing.
    std::vector<std::string> lines = Layout(first);
    for (const auto* source : {&first, &other}) {
        const auto check = std::find_if(source->begin(), source->end(),
                                        [](const std::string& line) { return IsRecordSizeCheck(line); });
        if (check != source->end())
            lines.push_back(*check);
    }
    return lines;
}

// The declaration keeps win64's lines and `win32Lines` gets win32's.
void Branch(PascalDeclaration& declaration, std::vector<std::string> otherLines, WindowsMachine firstMachine,
            std::unordered_map<std::string, std::vector<std::string>>& win32Lines)
{
    if (firstMachine == Win64) {
        win32Lines[declaration.name] = std::move(otherLines);
    } else {
        // The declaration's own lines are Win32's here, so they must move to the map before the
        // other machine's lines overwrite them.
        win32Lines[declaration.name] = std::move(declaration.lines);
        declaration.lines = std::move(otherLines);
    }
}

// Pascal ignores case in identifiers, so the set holds names in upper case, and a lookup must pass
// its name through UpperAscii as well.
std::unordered_set<std::string> UpperNames(const std::vector<PascalDeclaration>& declarations)
{
    std::unordered_set<std::string> names;
    for (const PascalDeclaration& declaration : declarations)
        names.insert(UpperAscii(declaration.name));
    return names;
}

// " { T is Int64 on 64-bit Windows: this is it on 32-bit Windows only }"
std::string OneMachineNote(const std::string& name, const std::string& otherType, WindowsMachine alone)
{
    const WindowsMachine otherMachine = OtherMachine(alone);
    return " { " + name + " is " + otherType + " on " + MachineBits(otherMachine) + "-bit Windows: this is it on " +
           MachineBits(alone) + std::string(MachineNoteTail);
}

// The type a line " T = Int64;" declares T as.
std::string DeclaredAs(const std::string& line)
{
    // For " T = Int64;" the separator is at 2 and the length is 11, so this takes 11 - 2 - 4 = 5
    // characters from position 5: "Int64". The 4 covers the three characters of the separator and
    // the final semicolon. A line without the separator gives an empty string.
    const std::size_t equals = line.find(" = ");
    return equals == std::string::npos ? std::string() : line.substr(equals + 3, line.size() - equals - 4);
}

}  // namespace

// Functions are matched by exact name and take the convention together with the stack byte count,
// since the two describe the same i686 call. Callback types have their convention inside their
// text, so there the whole lines are exchanged. Anything the Win32 parse lacks stays as it is.
void TakeWin32Conventions(ParsedHeader& parsed, const ParsedHeader& win32)
{
    const auto functions = ByName(win32.functions, [](const DeclaredFunction& f) { return f.name; });
    for (DeclaredFunction& function : parsed.functions) {
        // A convention Pascal has no directive for on win32 (fastcall) leaves
        // the text right on win64 at least.
        const auto match = functions.find(function.name);
        if (match == functions.end() || function.convention == CallingConvention::Other ||
            match->second->convention == CallingConvention::Other)
            continue;
        function.convention = match->second->convention;
        function.stackBytes = match->second->stackBytes;
    }
    const auto types = TypesByName(win32);
    for (TranslatedType& type : parsed.types) {
        const auto match = types.find(type.declaration.name);
        if (type.kind != TypeKind::Callback || match == types.end() || match->second->kind != TypeKind::Callback)
            continue;
        const std::vector<std::string>& win32Lines = match->second->declaration.lines;
        // Win32's text may replace this one only if nothing but the convention differs. A callback
        // that also has, say, a pointer-sized parameter spelled differently keeps its own lines,
        // as the exchange would bring in the wrong parameter type.
        if (WithoutConvention(win32Lines) == WithoutConvention(type.declaration.lines))
            type.declaration.lines = win32Lines;
    }
}

// Compares the types from firstNew on with the other parse and returns how many records and other
// types differ. Types that only the other parse has are not added here; AddOtherMachineTypes does
// that.
MachineDifferences MergeOtherMachine(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                                     WindowsMachine firstMachine)
{
    MachineDifferences differences;
    const auto types = TypesByName(other);
    for (std::size_t i = firstNew; i < bindings.types.size(); ++i) {
        PascalDeclaration& declaration = bindings.types[i];
        const auto match = types.find(declaration.name);
        if (!declaration.name.empty() && match == types.end()) {
            bindings.onlyOn[declaration.name] = firstMachine;
            ++differences.types;
            continue;
        }
        // The empty name is tested first because such a declaration gets past the check above even
        // without a match, and match must not be dereferenced then.
        if (declaration.name.empty() || match->second->declaration.lines == declaration.lines)
            continue;
        const TranslatedType& otherType = *match->second;
        const std::vector<std::string>& otherLines = otherType.declaration.lines;
        const bool record = otherType.kind == TypeKind::Record;
        // A record that differs only in size checks or machine notes needs no second version: one
        // declaration carries both checks, and it is not counted as a difference.
        if (record && Layout(otherLines) == Layout(declaration.lines)) {
            declaration.lines = WithBothSizeChecks(declaration.lines, otherLines);
            continue;
        }
        ++(record ? differences.records : differences.types);
        Branch(declaration, otherLines, firstMachine, bindings.win32Types);
    }
    return differences;
}

int MergeOtherMachineConstants(HeaderBindings& bindings, std::size_t firstNew,
                               const std::vector<PascalDeclaration>& other, WindowsMachine firstMachine)
{
    const auto otherByName = ByName(other, [](const PascalDeclaration& constant) { return constant.name; });
    // Taken from all constants, including those before firstNew, so that the last loop cannot
    // declare a name a second time.
    std::unordered_set<std::string> present = UpperNames(bindings.constants);
    present.merge(UsedUnitNames(bindings));  // the used units declare them for both machines
    int differing = 0;
    for (std::size_t i = firstNew; i < bindings.constants.size(); ++i) {
        PascalDeclaration& constant = bindings.constants[i];
        const auto match = otherByName.find(constant.name);
        if (match == otherByName.end()) {
            bindings.onlyOn[constant.name] = firstMachine;
            ++differing;
        } else if (match->second->lines != constant.lines) {
            Branch(constant, match->second->lines, firstMachine, bindings.win32Constants);
            ++differing;
        }
    }
    for (const PascalDeclaration& constant : other) {
        // The insertion also records the name, so a later constant that differs from it only in
        // case is skipped too.
        if (!present.insert(UpperAscii(constant.name)).second)
            continue;
        bindings.constants.push_back(constant);
        bindings.onlyOn[constant.name] = OtherMachine(firstMachine);
        ++differing;
    }
    return differing;
}

// Appends the types that the other machine's bindings have and these lack, marks them for that
// machine and returns their number. Names in windowsTypes are joined first and enter the same set,
// so a type of that name is not declared again; they do not count as added.
int AddOtherMachineTypes(HeaderBindings& bindings, const HeaderBindings& other, WindowsMachine otherMachine)
{
    std::unordered_set<std::string> present = UpperNames(bindings.types);
    for (const std::string& name : bindings.windowsTypes)
        present.insert(UpperAscii(name));
    for (const std::string& name : other.windowsTypes) {
        if (present.insert(UpperAscii(name)).second)
            bindings.windowsTypes.push_back(name);
    }
    int added = 0;
    for (const PascalDeclaration& type : other.types) {
        // The alignment directives, where the first machine's parse gave no type.
        if (type.name.empty() && bindings.types.empty())
            bindings.types.push_back(type);
        if (type.name.empty() || !present.insert(UpperAscii(type.name)).second)
            continue;
        bindings.types.push_back(type);
        bindings.onlyOn[type.name] = otherMachine;
        ++added;
    }
    return added;
}

// Pairs routines by name and adds to differing, which the caller must have initialised. A pair
// with equal heading and body yields one routine with its machine untouched; an unequal pair
// yields two routines but counts as one difference.
std::vector<PascalRoutine> MergeMacroRoutines(std::vector<PascalRoutine> first, std::vector<PascalRoutine> other,
                                              WindowsMachine firstMachine, int& differing)
{
    std::unordered_map<std::string, PascalRoutine*> otherByName;
    for (PascalRoutine& routine : other)
        otherByName.emplace(routine.name, &routine);
    std::vector<PascalRoutine> merged;
    for (PascalRoutine& routine : first) {
        const auto match = otherByName.find(routine.name);
        if (match == otherByName.end()) {
            routine.machine = firstMachine;
            merged.push_back(std::move(routine));
            ++differing;
            continue;
        }
        PascalRoutine twin = std::move(*match->second);
        // Removing the matched name leaves in the map just the routines that the first list lacks,
        // which the last loop relies on.
        otherByName.erase(match);
        if (twin.heading == routine.heading && twin.body == routine.body) {
            merged.push_back(std::move(routine));
            continue;
        }
        routine.machine = firstMachine;
        twin.machine = OtherMachine(firstMachine);
        // The Win64 version goes before the Win32 one whichever machine came first. The two
        // conditions are mirrored, so each routine is moved from exactly once.
        merged.push_back(std::move(firstMachine == Win64 ? routine : twin));
        merged.push_back(std::move(firstMachine == Win64 ? twin : routine));
        ++differing;
    }
    for (PascalRoutine& routine : other) {
        if (otherByName.count(routine.name) == 0)
            continue;
        routine.machine = OtherMachine(firstMachine);
        merged.push_back(std::move(routine));
        ++differing;
    }
    return merged;
}

// Tries to find one declaration that is right on both machines. With no counterpart, or when the
// counterpart is the function itself, it is returned unchanged; nullopt means no common text was
// found.
std::optional<DeclaredFunction> MachineNeutral(const DeclaredFunction& function, const DeclaredFunction* match,
                                               WindowsMachine machine, std::vector<MachineTypedef>& typedefs,
                                               std::string (*parameterText)(const DeclaredFunction&))
{
    if (match == nullptr || match == &function)
        return function;
    if (match->parameters.size() != function.parameters.size())
        return std::nullopt;
    DeclaredFunction neutral = function;
    DeclaredFunction otherNeutral = *match;
    // Levelling the convention keeps it from making the two texts differ in the comparison below.
    otherNeutral.convention = function.convention;
    // Collected locally and handed over only on success, so a function given up halfway leaves the
    // caller's typedefs untouched.
    std::vector<MachineTypedef> named;
    const auto nameByTypedef = [&](std::string& type, const std::string& typedefName, std::string& otherType,
                                   const std::string& otherTypedef) {
        // Both sides must spell the type through the same typedef. If T is Int64 on Win64 and
        // Integer on Win32, both types become "T" and the pair is recorded under it; without a
        // common typedef the types stay different.
        if (type == otherType || typedefName.empty() || typedefName != otherTypedef)
            return;
        MachineTypedef& typedefType = named.emplace_back(MachineTypedef{typedefName, {}});
        typedefType.types[machine] = type;
        typedefType.types[OtherMachine(machine)] = otherType;
        type = otherType = typedefName;
    };
    nameByTypedef(neutral.resultType, function.resultTypedef, otherNeutral.resultType, match->resultTypedef);
    for (std::size_t i = 0; i < neutral.parameters.size(); ++i) {
        DeclaredParameter& parameter = neutral.parameters[i];
        nameByTypedef(parameter.pascalType, parameter.typedefName, otherNeutral.parameters[i].pascalType,
                      match->parameters[i].typedefName);
    }
    // A parameter may not take its own type's name.
    for (const DeclaredParameter& parameter : neutral.parameters) {
        for (const MachineTypedef& typedefType : named) {
            // Each parameter is checked against every typedef named here, including the result's.
            // A parameter t beside a type T is refused, as Pascal sees one identifier.
            if (UpperAscii(parameter.name) == UpperAscii(typedefType.name))
                return std::nullopt;
        }
    }
    // Differences that no typedef could bridge still show in the text, and then there is no common
    // declaration.
    if (parameterText(neutral) != parameterText(otherNeutral))
        return std::nullopt;
    typedefs.insert(typedefs.end(), named.begin(), named.end());
    return neutral;
}

// Declares the typedefs gathered by MachineNeutral and returns how many were new. Without alone,
// each gets a line for both machines; with it, a single line for that machine under a note naming
// the other's type.
int AddMachineTypedefs(HeaderBindings& bindings, const std::vector<MachineTypedef>& typedefs,
                       std::optional<WindowsMachine> alone)
{
    // A used unit's declaration stands for both machines already.
    std::unordered_set<std::string> present = UsedUnitNames(bindings);
    for (const PascalDeclaration& declaration : bindings.types)
        present.insert(UpperAscii(declaration.name));
    int added = 0;
    for (const MachineTypedef& typedefType : typedefs) {
        // Several functions may use one typedef, so the same name can arrive repeatedly; the first
        // one is declared and the rest are dropped.
        if (!present.insert(UpperAscii(typedefType.name)).second)
            continue;
        ++added;
        const auto line = [&](WindowsMachine machine) {
            return " " + typedefType.name + " = " + typedefType.types[machine] + ";";
        };
        if (!alone) {
            // The same arrangement as Branch: Win64's line in the declaration, Win32's in the side
            // map.
            bindings.types.push_back({typedefType.name, {line(Win64)}});
            bindings.win32Types[typedefType.name] = {line(Win32)};
            continue;
        }
        bindings.types.push_back(
            {typedefType.name, {OneMachineNote(typedefType.name, typedefType.types[OtherMachine(*alone)], *alone),
                                line(*alone)}});
        bindings.oneMachineLayouts = true;
    }
    return added;
}

// Puts a note above typedefs already declared for one machine when the other parse gives them
// another type, and returns how many it marked. With " T = Integer;" for Win32 and " T = Int64;"
// in the other parse, the declaration becomes two lines, the note about Int64 and then its own
// unchanged line.
int NoteOneMachineTypedefs(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                           WindowsMachine machine)
{
    const auto types = TypesByName(other);
    int marked = 0;
    for (std::size_t i = firstNew; i < bindings.types.size(); ++i) {
        PascalDeclaration& declaration = bindings.types[i];
        const auto match = types.find(declaration.name);
        // The demand for a single line also keeps a declaration that already carries a note from
        // getting a second one.
        if (match == types.end() || match->second->kind != TypeKind::NamedTypedef ||
            match->second->declaration.lines == declaration.lines || declaration.lines.size() != 1)
            continue;
        const std::string otherType = DeclaredAs(match->second->declaration.lines.front());
        declaration.lines.insert(declaration.lines.begin(), OneMachineNote(declaration.name, otherType, machine));
        bindings.oneMachineLayouts = true;
        ++marked;
    }
    return marked;
}

}  // namespace vintrel
