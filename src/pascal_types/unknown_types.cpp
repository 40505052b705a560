/*
 * Finds the type names in routine parameter texts that nothing visible to the unit declares, and
 * words a note about them. UnknownTypes first gathers the unit's own and imported names, then
 * scans the routine rows and tests each new name against that set, System and, where the unit uses
 * it, Windows. The names it returns are what UnknownTypesNote expects.
 */
#include "pascal_types/unknown_types.h"

#include <unordered_set>

#include "naming/identifier_plan.h"
#include "pascal_types/system_types.h"
#include "pascal_types/used_type_names.h"
#include "pascal_types/windows_unit_types.h"
#include "table/kinds.h"
#include "table/latin1_case.h"
#include "table/name_list.h"

namespace vintrel {

namespace {

// Upper-cased: the names the unit declares itself or takes from the units it uses.
std::unordered_set<std::string> DeclaredInUnit(const Workspace& workspace, bool loader)
{
    std::unordered_set<std::string> declared;
    const HeaderBindings& bindings = workspace.Bindings;
    for (const PascalDeclaration& type : bindings.types)
        declared.insert(UpperAscii(type.name));
    for (const std::string& name : bindings.windowsTypes)
        declared.insert(UpperAscii(name));
    for (const UsedUnit& unit : bindings.usedUnits) {
        for (const std::string& name : unit.declared)
            declared.insert(UpperAscii(name));
    }
    // These depend on the form: a loader unit adds its handle, exception class and imported names,
    // so `loader` must match the form of the unit being written.
    for (const std::string& name : OwnIdentifiers(UnitIdentifier(workspace), loader))
        declared.insert(UpperAscii(name));
    return declared;
}

}  // namespace

std::vector<std::string> UnknownTypes(const Workspace& workspace, bool loader)
{
    const std::unordered_set<std::string> declared = DeclaredInUnit(workspace, loader);
    // A loader unit uses Windows in any case; the other form counts it only when the bindings take
    // a type from it. Without it, a name that only Windows declares is reported as unknown.
    const bool usesWindows = loader || !workspace.Bindings.windowsTypes.empty();
    // Each name is judged once: a big table names the same few types again and again.
    std::unordered_set<std::string_view, FoldedTextHash, FoldedTextEqual> judged;
    std::vector<std::string> unknown;
    TypeNameScanner scanner;
    const DeclarationTable& table = workspace.Procs;
    for (int row = 1; row < table.RowCount(); ++row) {
        if (!IsRoutineKind(table.Cell(KindColumn, row)))
            continue;
        const std::string& parms = table.Cell(ParmsColumn, row);
        // A heading that differs between the machines has win32's text too.
        const std::string* win32 = workspace.Machines.Open()
                                       ? workspace.Bindings.Win32ParmsOf(table.Cell(NameColumn, row), parms)
                                       : nullptr;
        for (const std::string* text : {&parms, win32}) {
            if (text == nullptr)
                continue;
            // The names are kept in `judged` as views, so the text they point into must stay
            // unchanged until the loops end; `unknown` holds copies.
            for (const std::string_view name : scanner.Scan(*text)) {
                if (judged.find(name) != judged.end())
                    continue;
                // Marked before the test, so known names are skipped next time too. If TFoo is
                // unknown and a later row says tfoo, only TFoo is reported, in the spelling and
                // place of its first use.
                judged.insert(name);
                if (declared.count(UpperAscii(name)) != 0 || DeclaredBySystem(name) ||
                    (usesWindows && DeclaredByWindowsUnit(name)))
                    continue;
                unknown.emplace_back(name);
            }
        }
    }
    return unknown;
}

std::string UnknownTypesNote(const std::vector<std::string>& names)
{
    // No names give an empty text, not a note that counts zero.
    if (names.empty())
        return {};
    return "Types named in the texts that the unit does not see declared (in its own sections, in System or in a "
           "unit it uses), so it does not compile: " + CountAndFirstNames(names);
}

}  // namespace vintrel
