#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "binding/binding.h"
#include "reader/read_unit.h"
#include "table/workspace.h"

namespace vintrel {

// One declaration as the unit on disk has it and as it is made now.
struct ChangedDeclaration {
    std::string name;
    std::string old;
    std::string now;
};

// What a new DLL and header changed in a binding, against the unit made before.
struct ChangeReport {
    std::vector<std::string> added;    // routines written now that the old unit did not declare
    std::vector<std::string> removed;  // routines the old unit declared that are not written now
    std::vector<ChangedDeclaration> headings;   // a routine's kind and parameter text
    std::vector<ChangedDeclaration> records;    // size (C's, as the unit checks it) and fields
    std::vector<ChangedDeclaration> constants;  // value
    // Routines of both units whose DLLs changed: "Win32 and Win64", "Win64 only".
    std::vector<ChangedDeclaration> machines;
    // The binding's choices that find nothing now: routines gone from the DLL,
    // patterns that match no export ("KEY: reason").
    std::vector<std::string> staleOverrides;

    bool Empty() const
    {
        return added.empty() && removed.empty() && headings.empty() && records.empty() && constants.empty() &&
               machines.empty() && staleOverrides.empty();
    }
};

// A unit made before, read back as Read does into the rows of the binding's
// DLLs opened afresh: `read.unfound` names its routines that no export is now.
struct OldUnit {
    Workspace rows;
    UnitReadReport read;
    // By name, the routines the old unit says only one machine's DLL exports.
    std::unordered_map<std::string, WindowsMachine> soleMachines;
};
OldUnit ReadOldUnit(const std::string& path, const Binding& binding);

// Compares the old unit with the workspace made now. The binding's routines
// that name no export now, and its patterns that match none, are stale overrides.
ChangeReport CompareWithOldUnit(const OldUnit& old, const Workspace& now, const Binding& binding);

// The report as sentences without a full stop, one a finding; none when nothing changed.
std::vector<std::string> ChangeReportLines(const ChangeReport& report);

}  // namespace vintrel
