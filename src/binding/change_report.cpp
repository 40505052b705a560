/*
 * Compares a unit made earlier with the workspace a binding gives now, and words the differences
 * for the user. ReadOldUnit loads the binding's present DLLs and reads the old unit into that
 * table, so both sides have rows for the same exports and can be compared row by row.
 * CompareWithOldUnit then fills a ChangeReport from the routines, the constants and records, the
 * machines that export each routine, and the overrides that match nothing any more.
 * ChangeReportLines turns that report into text, one line per finding, with added and removed
 * routines gathered into one line each.
 */
#include "binding/change_report.h"

#include <algorithm>
#include <optional>
#include <set>

#include "binding/name_pattern.h"
#include "platform/read_file.h"
#include "table/kinds.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

namespace vintrel {

namespace {

std::string Heading(const DeclarationTable& table, int row)
{
    return table.Cell(KindColumn, row) + " " + table.Cell(NameColumn, row) + table.Cell(ParmsColumn, row);
}

// The heading win32's branch holds: the row's, or its own where the machines differ.
std::string Win32Heading(const Workspace& workspace, int row)
{
    const DeclarationTable& table = workspace.Procs;
    const std::string& parms = table.Cell(ParmsColumn, row);
    // A null pointer means that win32 has no parameter text of its own, and the row's text stands
    // for both machines.
    const std::string* win32 = workspace.Bindings.Win32ParmsOf(table.Cell(NameColumn, row), parms);
    return table.Cell(KindColumn, row) + " " + table.Cell(NameColumn, row) + (win32 ? *win32 : parms);
}

// A routine both units write: its heading, and win32's where either unit
// writes one of its own.
void CompareHeadings(const Workspace& old, const Workspace& now, int row, ChangeReport& report)
{
    const std::string& name = now.Procs.Cell(NameColumn, row);
    const std::string was = Heading(old.Procs, row);
    const std::string is = Heading(now.Procs, row);
    if (was != is)
        report.headings.push_back({name, was, is});
    const std::string wasOnWin32 = Win32Heading(old, row);
    const std::string isOnWin32 = Win32Heading(now, row);
    // A change that both machines share is already told by the first entry. If A became B and
    // win32 follows the row on both sides, the two tests on the right are false and no second
    // entry is made. If win32 now has its own C instead of B, the entry "NAME on Win32" is added.
    if (wasOnWin32 != isOnWin32 && (wasOnWin32 != was || isOnWin32 != is))
        report.headings.push_back({name + " on Win32", wasOnWin32, isOnWin32});
}

void CompareRoutines(const Workspace& old, const UnitReadReport& read, const Workspace& now, ChangeReport& report)
{
    // A row number means the same export in both tables because both were loaded from the
    // binding's DLL; comparing workspaces of different DLLs would pair unrelated routines. A row
    // that is a routine on neither side is passed over.
    for (int row = 1; row < now.Procs.RowCount(); ++row) {
        const bool was = IsRoutineKind(old.Procs.Cell(KindColumn, row));
        const bool is = IsRoutineKind(now.Procs.Cell(KindColumn, row));
        const std::string& name = now.Procs.Cell(NameColumn, row);
        if (is && !was)
            report.added.push_back(name);
        else if (was && !is)
            report.removed.push_back(name);
        else if (is)
            CompareHeadings(old, now, row, report);
    }
    // Headings of the old unit that no export answers: routines the DLL dropped.
    report.removed.insert(report.removed.end(), read.unfound.begin(), read.unfound.end());
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// A constant's value: what stands between "=" and the last ";".
std::string ConstantValue(const PascalDeclaration& declaration)
{
    const std::string text = Joined(declaration.lines);
    const std::size_t equals = text.find('=');
    const std::size_t end = text.rfind(';');
    if (equals == std::string::npos || end == std::string::npos || end < equals)
        return text;
    // The search cannot fail: the ";" after the "=" is itself not a space, so `start` is at most
    // `end`, and "= ;" gives an empty value.
    const std::size_t start = text.find_first_not_of(' ', equals + 1);
    return text.substr(start, end - start);
}

bool IsRecord(const PascalDeclaration& declaration)
{
    return std::any_of(declaration.lines.begin(), declaration.lines.end(),
                       [](const std::string& line) { return line.find("= record") != std::string::npos; });
}

// "56 bytes" from the size check the unit writes after a record ("... is not
// the 56 bytes of C"), one a machine; the fields otherwise.
std::string RecordSummary(const std::vector<std::string>& lines)
{
    std::string sizes;
    for (const std::string& line : lines) {
        const std::size_t at = line.find("is not the ");
        if (at == std::string::npos)
            continue;
        const std::size_t end = line.find(" bytes of C", at);
        // 11 is the length of "is not the ", so the text cut out is the number alone. Lines for 56
        // and then 48 bytes give "56 bytes and 48 bytes". The wording searched for has to stay the
        // same as that of the check in the unit.
        sizes += (sizes.empty() ? "" : " and ") + line.substr(at + 11, end - at - 11) + " bytes";
    }
    return sizes;
}

// A record's lines: win64's (or the one layout) then win32's where they differ.
std::vector<std::string> RecordLines(const HeaderBindings& bindings, const PascalDeclaration& declaration)
{
    std::vector<std::string> lines = declaration.lines;
    // Types laid out alike on both machines have no entry here, and their own lines are the full
    // answer.
    const auto win32 = bindings.win32Types.find(declaration.name);
    if (win32 != bindings.win32Types.end())
        lines.insert(lines.end(), win32->second.begin(), win32->second.end());
    return lines;
}

// Looks at names found on both sides, spelled alike; a constant or record that was added or
// dropped is not reported.
void CompareDeclarations(const HeaderBindings& old, const HeaderBindings& now, ChangeReport& report)
{
    for (const PascalDeclaration& constant : now.constants)
        for (const PascalDeclaration& before : old.constants)
            if (before.name == constant.name && before.lines != constant.lines)
                report.constants.push_back({constant.name, ConstantValue(before), ConstantValue(constant)});
    for (const PascalDeclaration& type : now.types) {
        if (!IsRecord(type))
            continue;
        for (const PascalDeclaration& before : old.types) {
            if (before.name != type.name)
                continue;
            // Both layouts are compared, so a record that changed on win32 alone is noticed too.
            const std::vector<std::string> oldLines = RecordLines(old, before);
            const std::vector<std::string> newLines = RecordLines(now, type);
            if (oldLines == newLines)
                continue;
            std::string oldSize = RecordSummary(oldLines);
            std::string newSize = RecordSummary(newLines);
            // The size can stay the same while the fields change. The words added here keep the
            // two sides apart: "56 bytes, fields" against "56 bytes, other fields".
            if (oldSize == newSize) {
                oldSize += ", fields";
                newSize += ", other fields";
            }
            report.records.push_back({type.name, oldSize, newSize});
        }
    }
}

// The routines a unit for both machines says one DLL alone exports: the
// comment the unit writes above their branch, "{ Only the Win64 DLL exports NAME }".
std::unordered_map<std::string, WindowsMachine> SoleMachinesOfUnit(const std::string& text)
{
    std::unordered_map<std::string, WindowsMachine> sole;
    for (const WindowsMachine machine : {Win32, Win64}) {
        const std::string marker = "{ Only the " + std::string(MachineWord(machine)) + " DLL exports ";
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const std::size_t start = at + marker.size();
            const std::size_t end = text.find(" }", start);
            // A marker with no closing " }" after it is passed over.
            if (end != std::string::npos)
                sole[text.substr(start, end - start)] = machine;
        }
    }
    return sole;
}

// No value stands for both machines, so the optional has three outcomes: Win32, Win64 or both.
std::string MachinesText(std::optional<WindowsMachine> sole)
{
    return sole ? std::string(MachineWord(*sole)) + " only" : "Win32 and Win64";
}

// Routines both units write whose DLLs are not the same: the old unit's word
// against the DLLs open now.
void CompareMachines(const OldUnit& old, const Workspace& now, ChangeReport& report)
{
    // Without both machines' DLLs there is nothing to set against the old unit's word.
    if (!now.Machines.Open())
        return;
    for (int row = 1; row < now.Procs.RowCount(); ++row) {
        const std::string& name = now.Procs.Cell(NameColumn, row);
        // A routine written on one side alone is already listed as added or removed.
        if (!IsRoutineKind(now.Procs.Cell(KindColumn, row)) || !IsRoutineKind(old.rows.Procs.Cell(KindColumn, row)))
            continue;
        const auto& exports = now.Machines.Row(row);
        // Left empty when both DLLs export the routine. An old "Win64 only" routine that both now
        // export is reported as "Win64 only" against "Win32 and Win64".
        std::optional<WindowsMachine> isOn;
        if (!exports[Win32].Exported() || !exports[Win64].Exported())
            isOn = exports[Win32].Exported() ? Win32 : Win64;
        std::optional<WindowsMachine> wasOn;
        if (const auto found = old.soleMachines.find(name); found != old.soleMachines.end())
            wasOn = found->second;
        if (wasOn != isOn)
            report.machines.push_back({name, MachinesText(wasOn), MachinesText(isOn)});
    }
}

void FindStaleOverrides(const Binding& binding, const Workspace& now, ChangeReport& report)
{
    // Uses the same lookup as ApplyRoutines, which throws for such a routine unless it was named
    // in `goneRoutines`.
    for (const RoutineBinding& routine : binding.routines)
        if (now.Procs.MatchName(routine.exportName).row < 0)
            report.staleOverrides.push_back(routine.place.key + ": no export is named " + routine.exportName);
    // Goes through the rows whatever their kind, so a block pattern still counts as matching
    // although the rows it matched are now ignored.
    const auto matchesNothing = [&now](const std::string& pattern) {
        for (int row = 1; row < now.Procs.RowCount(); ++row)
            if (MatchesNamePattern(now.Procs.Cell(NameColumn, row), pattern))
                return false;
        return true;
    };
    for (const auto& [key, patterns] : {std::pair("exports.allow", &binding.allow), std::pair("exports.block", &binding.block)})
        for (const std::string& pattern : *patterns)
            if (matchesNothing(pattern))
                report.staleOverrides.push_back(std::string(key) + ": \"" + pattern + "\" matches no export");
    // Tests the headers recorded for exports, so a header that was read but declares no export
    // counts as no match.
    const auto matchesNoHeader = [&now](const std::string& pattern) {
        for (const auto& [name, header] : now.Bindings.declaringHeaders)
            if (MatchesNamePattern(header, pattern))
                return false;
        return true;
    };
    for (const auto& [key, patterns] : {std::pair("exports.allow_headers", &binding.allowHeaders),
                                        std::pair("exports.block_headers", &binding.blockHeaders)})
        for (const std::string& pattern : *patterns)
            if (matchesNoHeader(pattern))
                report.staleOverrides.push_back(std::string(key) + ": \"" + pattern +
                                                "\" matches no header that declares an export");
}

}  // namespace

// Reads the file at `path` as it stands, so call it before a new unit is written there.
OldUnit ReadOldUnit(const std::string& path, const Binding& binding)
{
    OldUnit old;
    // The DLLs must be loaded before the unit is read: its headings are matched to the export
    // rows, and those without a match end up in `read.unfound`.
    LoadDLL(old.rows, binding.dll);
    if (!binding.other.empty())
        LoadOtherMachineDLL(old.rows, binding.other);
    // Notices about the old unit are dropped; what matters of it is told by the report.
    old.read = ReadUnit(old.rows, path, [](const std::string&) {});
    old.soleMachines = SoleMachinesOfUnit(ReadWholeFile(path));
    return old;
}

// `old` and `now` must come from the same binding's DLLs, as the comparisons rely on equal row
// numbers.
ChangeReport CompareWithOldUnit(const OldUnit& old, const Workspace& now, const Binding& binding)
{
    ChangeReport report;
    CompareRoutines(old.rows, old.read, now, report);
    CompareDeclarations(old.read.sections, now.Bindings, report);
    CompareMachines(old, now, report);
    FindStaleOverrides(binding, now, report);
    return report;
}

// A report with no findings gives no lines at all, so an empty result means that nothing changed.
std::vector<std::string> ChangeReportLines(const ChangeReport& report)
{
    std::vector<std::string> lines;
    // Two added routines A and B give "Routines added: 2: A, B"; an empty list adds no line.
    const auto names = [&lines](const char* what, const std::vector<std::string>& list) {
        if (list.empty())
            return;
        std::string line = what + std::string(": ") + std::to_string(list.size()) + ": ";
        for (std::size_t i = 0; i < list.size(); ++i)
            line += (i == 0 ? "" : ", ") + list[i];
        lines.push_back(line);
    };
    names("Routines added", report.added);
    names("Routines removed", report.removed);
    for (const ChangedDeclaration& heading : report.headings)
        lines.push_back("Heading changed: " + heading.name + ": was \"" + heading.old + "\", now \"" + heading.now + "\"");
    for (const ChangedDeclaration& record : report.records)
        lines.push_back("Record changed: " + record.name + ": was " + record.old + ", now " + record.now);
    for (const ChangedDeclaration& constant : report.constants)
        lines.push_back("Constant changed: " + constant.name + ": was " + constant.old + ", now " + constant.now);
    for (const ChangedDeclaration& moved : report.machines)
        lines.push_back("Machines changed: " + moved.name + ": was " + moved.old + ", now " + moved.now);
    for (const std::string& stale : report.staleOverrides)
        lines.push_back("Override no longer applies: " + stale);
    return lines;
}

}  // namespace vintrel
