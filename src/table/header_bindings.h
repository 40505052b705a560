#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/doc_comment.h"
#include "table/machine_pair.h"

namespace vintrel {

// One declaration of a unit's Const or Type section: its Pascal lines
// (without line ends), and the name it declares, empty for directives.
struct PascalDeclaration {
    std::string name;
    std::vector<std::string> lines;
    // The header's documentation of it, written before its lines, and of a
    // record's fields by their Pascal names, each before the field's line.
    DocLines doc{};
    std::vector<std::pair<std::string, DocLines>> fieldDocs{};
};

// A routine of the unit's own, made from a header's function-like macro: its
// heading, written in the interface, and its body, written in the
// implementation after the short heading ("Function NAME;").
// In a unit for both machines a routine whose text differs between them is
// two, each of one machine (win64's first), and one only one machine's
// parse gives is of that machine.
struct PascalRoutine {
    std::string name;
    std::string heading;
    std::vector<std::string> body;
    std::optional<WindowsMachine> machine{};  // none: right on both
};

// The line above these routines' headings and above their bodies, by which
// Read knows them from the rows' routines.
inline constexpr const char* MacroRoutinesComment = "{ Routines made from the header's function-like macros }";

// The win32 parameter text of a routine whose heading differs between the
// machines even with the library's type names, beside the win64 text the
// row held when it was made: a row whose text is edited since holds the
// user's one text for both machines, and this one is no longer written.
struct Win32Heading {
    std::string win64Parms;
    std::string parms;
};

// A constant of a pointer or procedural type, made from a macro that casts a
// number to it (`((sqlite3_destructor_type)-1)`); `value` is the number as a
// Pointer ("Pointer(-1)").
struct PointerConstant {
    std::string name;
    std::string type;
    std::string value;
};

// The end of the comment in a record laid out for one machine alone
// (" { T holds pointer-sized fields: this is its layout on 64-bit Windows
// only }"), by which Read knows such a record again.
inline constexpr std::string_view MachineNoteTail = "-bit Windows only }";

inline bool IsRecordMachineNote(std::string_view line)
{
    return line.starts_with(" { ") && line.ends_with(MachineNoteTail);
}

// A unit Vintrel wrote for a base library, which the unit uses instead of
// declaring the base library's types and constants again.
struct UsedUnit {
    std::string name;                   // its identifier, as the uses clause names it
    std::vector<std::string> declared;  // the names its Const and Type sections declare
};

// What C headers declare besides their functions (records, procedural types,
// enumerations, constants), translated by the header module for the open
// DLL's machine and written by the generator before the routines. Empty
// until a header is read, so a unit without one is what it always was.
struct HeaderBindings {
    std::vector<PascalDeclaration> constants;
    std::vector<PascalDeclaration> types;
    // The `Windows` unit's types the unit uses in place of declared copies,
    // by their Pascal names: the interface then uses Windows.
    std::vector<std::string> windowsTypes;
    std::vector<PointerConstant> pointerConstants;  // written after the types they name
    std::vector<PascalRoutine> routines;
    // Records laid out for the parsed machine alone (pointer-sized fields),
    // which a unit for one machine must not let the other machine compile.
    bool oneMachineLayouts = false;
    // The machine whose texts these are where a unit for it alone holds what
    // the other machine gets wrong: a routine's text that the other
    // machine's parse gives otherwise, or a unit read back with its guard.
    // Its guard then stays in any table, one for both machines too.
    std::optional<WindowsMachine> oneMachineTexts;
    // In a unit for both machines, by name, the win32 lines of each type
    // declared otherwise for win64 (whose lines the type's declaration holds).
    std::unordered_map<std::string, std::vector<std::string>> win32Types;
    // The header's documentation of the rows' routines, by their export names.
    std::unordered_map<std::string, DocLines> routineDocs;
    // The same for constants whose values differ.
    std::unordered_map<std::string, std::vector<std::string>> win32Constants;
    // By the rows' export names, the routines whose headings differ between
    // the machines: the row holds win64's text, this win32's.
    std::unordered_map<std::string, Win32Heading> win32Routines;
    // By name, the types and constants only one machine's parse declares,
    // written for that machine alone.
    std::unordered_map<std::string, WindowsMachine> onlyOn;
    // The units the interface uses beside Windows: what they declare is not declared here.
    std::vector<UsedUnit> usedUnits;
    // By export name, the file name of the user's header that declares the
    // routine, for a binding's lists of headers; nothing the unit writes.
    std::unordered_map<std::string, std::string> declaringHeaders;

    // The win32 text of the row that exports `exportName` and holds `parms`,
    // where it has one of its own; nothing where the row's text is one for
    // both machines (an edited text among them).
    const std::string* Win32ParmsOf(const std::string& exportName, const std::string& parms) const
    {
        if (win32Routines.empty())
            return nullptr;
        const auto found = win32Routines.find(exportName);
        return found == win32Routines.end() || found->second.win64Parms != parms ? nullptr : &found->second.parms;
    }

    bool Empty() const
    {
        return constants.empty() && types.empty() && windowsTypes.empty() && pointerConstants.empty() &&
               routines.empty() && routineDocs.empty() && usedUnits.empty() && win32Routines.empty();
    }
};

}  // namespace vintrel
