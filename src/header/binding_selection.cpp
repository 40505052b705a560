/*
 * Chooses which of a parsed header's types and constants go into the unit's bindings. A worklist
 * first gathers the names reachable from the user headers' types, the filled functions and the
 * names the caller adds. The parsed types are then walked in order, and each wanted one is dropped
 * as already present, left to a used unit, noted as the Windows unit's or moved into the bindings.
 * Wanted names are matched in exact case, but clashes are looked up in upper case because Pascal
 * ignores case. Chosen declarations are moved out of the parsed header, so it serves one call.
 */
#include "header/binding_selection.h"

#include <unordered_map>
#include <unordered_set>

#include "header/record_layout.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// Pascal's own alignment rules do not decide the offsets (every hole is a
// field), but they decide where a record's size ends and where a variant
// part starts: C's natural alignment in both compilers.
PascalDeclaration AlignmentDirectives(const std::string& target)
{
    // The declaration has no name, only lines, so it can head the type list without standing for a
    // type.
    return {{},
            {" { Records laid out as C lays them out for " + target + " }", " {$ALIGN 8}",
             " {$IFDEF FPC}{$PACKRECORDS C}{$ENDIF}"}};
}

std::unordered_set<std::string> Wanted(const ParsedHeader& parsed, const std::vector<const DeclaredFunction*>& filled,
                                       const std::vector<std::string>& alsoNeeded)
{
    // The map points into `parsed.types`, which must not change while the walk runs. Of two types
    // with the same name, the first is kept.
    std::unordered_map<std::string, const TranslatedType*> byName;
    std::vector<std::string> pending;
    for (const TranslatedType& type : parsed.types) {
        byName.emplace(type.declaration.name, &type);
        if (type.userHeader)
            pending.push_back(type.declaration.name);
    }
    for (const DeclaredFunction* function : filled)
        pending.insert(pending.end(), function->needs.begin(), function->needs.end());
    pending.insert(pending.end(), alsoNeeded.begin(), alsoNeeded.end());
    std::unordered_set<std::string> wanted;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const auto type = byName.find(name);
        // A name the header does not translate is dropped here. The insert also ends cycles: a
        // record and the pointer type it holds need each other, yet each is expanded once.
        if (type == byName.end() || !wanted.insert(name).second)
            continue;
        pending.insert(pending.end(), type->second->needs.begin(), type->second->needs.end());
    }
    return wanted;
}

void Count(BindingCounts& counts, const TranslatedType& type)
{
    switch (type.kind) {
    case TypeKind::Record:
        ++counts.records;
        // An opaque record is counted among the records as well as listed with its reason.
        if (!type.opaque.empty())
            counts.opaque.push_back(type.declaration.name + ": " + type.opaque);
        break;
    case TypeKind::Pointer: ++counts.pointers; break;
    case TypeKind::Callback: ++counts.callbacks; break;
    case TypeKind::Enumeration: ++counts.enumerations; break;
    case TypeKind::OwnTypedef: counts.ownTypedefs.push_back(type.declaration.name); break;
    // AddBindings handles Windows types before it counts, so that case is here to complete the
    // switch; a NamedTypedef is added without being reported.
    case TypeKind::FromWindows:
    case TypeKind::NamedTypedef: break;
    }
}

std::unordered_set<std::string> NamesIn(const std::vector<PascalDeclaration>& declarations)
{
    std::unordered_set<std::string> names;
    for (const PascalDeclaration& declaration : declarations)
        names.insert(UpperAscii(declaration.name));
    return names;
}

}  // namespace

std::unordered_set<std::string> UsedUnitNames(const HeaderBindings& bindings)
{
    std::unordered_set<std::string> names;
    for (const UsedUnit& unit : bindings.usedUnits) {
        for (const std::string& name : unit.declared)
            names.insert(UpperAscii(name));
    }
    return names;
}

BindingCounts AddBindings(HeaderBindings& bindings, ParsedHeader& parsed,
                          const std::vector<const DeclaredFunction*>& filled, const std::string& target,
                          const std::vector<std::string>& alsoNeeded)
{
    BindingCounts counts;
    const std::unordered_set<std::string> wanted = Wanted(parsed, filled, alsoNeeded);
    const std::unordered_set<std::string> used = UsedUnitNames(bindings);
    std::unordered_set<std::string> present = NamesIn(bindings.types);
    for (const std::string& name : bindings.windowsTypes)
        present.insert(UpperAscii(name));
    for (TranslatedType& type : parsed.types) {
        // The order of the tests matters: a type that is not wanted must not reserve its name.
        // With `Foo` and `FOO` both wanted, the second finds FOO present and is dropped.
        if (wanted.count(type.declaration.name) == 0 || !present.insert(UpperAscii(type.declaration.name)).second)
            continue;
        if (used.count(UpperAscii(type.declaration.name)) != 0) {
            counts.typesFromUsedUnits.push_back(type.declaration.name);
            continue;
        }
        if (type.kind == TypeKind::FromWindows) {
            counts.fromWindows.push_back(type.declaration.name);
            // Recording the name here makes a later header's call find it in `present` and not
            // list it again.
            bindings.windowsTypes.push_back(type.declaration.name);
            continue;
        }
        // The directives must stand before the first record they govern. As the list is not empty
        // afterwards, later headers do not repeat them.
        if (bindings.types.empty())
            bindings.types.push_back(AlignmentDirectives(target));
        // Counting and the scan for machine notes read the declaration, so both come before the
        // move below empties it.
        Count(counts, type);
        for (const std::string& line : type.declaration.lines)
            bindings.oneMachineLayouts = bindings.oneMachineLayouts || IsRecordMachineNote(line);
        bindings.types.push_back(std::move(type.declaration));
    }
    // The set starts afresh, so constants are compared with earlier constants only.
    present = NamesIn(bindings.constants);
    for (PascalDeclaration& constant : parsed.constants) {
        if (!present.insert(UpperAscii(constant.name)).second)
            continue;
        if (used.count(UpperAscii(constant.name)) != 0) {
            counts.constantsFromUsedUnits.push_back(constant.name);
            continue;
        }
        ++counts.constants;
        bindings.constants.push_back(std::move(constant));
    }
    return counts;
}

}  // namespace vintrel
