/*
 * Joins the exports of a second DLL, built for the other Windows machine, to the rows of the one
 * already open. Both loading functions scan the DLL and pass the scanner to LoadOther, which
 * checks the machines, collects both export lists, has PairRows match them by C name and has
 * FillRows write the result. From then on Machines.rows and the table run in step: entry i
 * describes data row i + 1. The report, tooltip and caption functions only read that state, and an
 * ordinal in them is an index plus the base of its own DLL.
 */
#include "table/other_machine.h"

#include <unordered_map>
#include <unordered_set>

#include "core/exception.h"
#include "scanner/dll_scanner.h"
#include "scanner/pe_layout.h"
#include "table/load_dll.h"
#include "table/scan_dll.h"

namespace vintrel {

namespace {

// One export under the name its DLL gives it, before any C name is worked out; the index does not
// yet have the ordinal base added.
struct Export {
    std::string name;
    std::uint32_t index = 0;
};

// Every machine but the two throws, so the result can index the two-element arrays of a pair. The
// DLL flag is tested first, so an image without it is refused as no DLL whatever its machine.
WindowsMachine MachineOf(const TDLLScanner& scanner, const std::string& fileName)
{
    if ((scanner.fCharacteristics & pe::kFileDll) == 0)
        throw Exception(fileName + " is not a DLL");
    switch (scanner.fMachine) {
    case pe::kMachineI386: return Win32;
    case pe::kMachineAmd64: return Win64;
    case pe::kMachineArm64:
        throw Exception(fileName + " is a DLL for ARM64; a unit for both machines pairs an x86 DLL with an x64 DLL");
    default: throw Exception(fileName + " is a DLL for neither x86 nor x64");
    }
}

WindowsMachine FirstMachine(const Workspace& workspace)
{
    // Once a pair is open its first machine stays the first, so a further load replaces only the
    // other side.
    if (workspace.Machines.Open())
        return workspace.Machines.first;
    if (workspace.CurrentDLL == NoDLLCaption)
        throw Exception("Open the DLL of one machine before the other machine's");
    switch (workspace.Machine) {
    case pe::kMachineI386: return Win32;
    case pe::kMachineAmd64: return Win64;
    default: throw Exception(workspace.CurrentDLL + " is a DLL for neither x86 nor x64, so it has no other machine");
    }
}

// The opened DLL's exports in the order of its rows, which come first in the table.
std::vector<Export> FirstExports(const Workspace& workspace, WindowsMachine first)
{
    std::vector<Export> exports;
    // With a pair open the Name column shows C names and the table also has rows of the other DLL
    // alone. The names as exported are then in Machines.rows, and entries the first DLL does not
    // export are skipped.
    if (workspace.Machines.Open()) {
        for (const auto& row : workspace.Machines.rows)
            if (row[first].Exported())
                exports.push_back({row[first].name, row[first].index});
        return exports;
    }
    const DeclarationTable& table = workspace.Procs;
    // The "0" in front makes an empty Index cell read as 0, where std::stoul would throw on an
    // empty string. Other values are unchanged, as the base is ten: "12" becomes "012" and reads
    // as 12.
    for (int row = 1; row <= workspace.ProcCount; ++row)
        exports.push_back({table.Cell(NameColumn, row),
                           static_cast<std::uint32_t>(std::stoul("0" + table.Cell(IndexColumn, row)))});
    return exports;
}

std::vector<Export> ScannedExports(const TDLLScanner& scanner)
{
    std::vector<Export> exports;
    exports.reserve(scanner.NameCount());
    // The names are copied into strings, so the list does not depend on the scanner afterwards.
    scanner.ForEachName([&](const TExportEntry& entry) { exports.push_back({std::string(entry.Name), entry.Index}); });
    return exports;
}

// Each export's C name, win64 names as they are.
std::vector<std::string> CNames(const std::vector<Export>& exports, WindowsMachine machine,
                                const std::unordered_set<std::string>& win64Names)
{
    std::vector<std::string> names;
    names.reserve(exports.size());
    // CNameOfWin32Export gets this lookup so that it can ask which names the x64 DLL really
    // exports while it works out a win32 export's C name.
    const auto win64Exports = [&](std::string_view name) { return win64Names.contains(std::string(name)); };
    for (const Export& e : exports)
        names.push_back(machine == Win64 ? e.name : CNameOfWin32Export(e.name, win64Exports));
    return names;
}

std::unordered_set<std::string> NameSet(const std::vector<Export>& exports)
{
    std::unordered_set<std::string> names;
    for (const Export& e : exports)
        names.insert(e.name);
    return names;
}

// One row to be: the name to show and each machine's export, indexed by WindowsMachine. The side
// of a DLL that lacks the routine keeps its default value.
struct PairedRow {
    std::string cName;
    std::array<MachineExport, 2> exports;
};

// The first DLL's routines in order, each joined by the other DLL's export of
// the same C name, then the other DLL's routines the first lacks. A C name two
// exports of one DLL share (an alias) joins once; the second keeps its own name.
std::vector<PairedRow> PairRows(const std::vector<Export>& first, WindowsMachine firstMachine,
                                const std::vector<Export>& other)
{
    const WindowsMachine otherMachine = OtherMachine(firstMachine);
    // The set holds the x64 DLL's names whichever DLL was opened first, since win32 names are
    // resolved against it in both cases.
    const std::unordered_set<std::string> win64Names = NameSet(firstMachine == Win64 ? first : other);
    const std::vector<std::string> firstNames = CNames(first, firstMachine, win64Names);
    const std::vector<std::string> otherNames = CNames(other, otherMachine, win64Names);
    // Keeps the position of the first export for each C name; try_emplace ignores later ones,
    // which get rows of their own in the second loop below unless joined under another name.
    std::unordered_map<std::string, std::size_t> otherByName;
    for (std::size_t i = 0; i < other.size(); ++i)
        otherByName.try_emplace(otherNames[i], i);

    std::vector<PairedRow> rows;
    rows.reserve(first.size() + other.size());
    std::vector<bool> joined(other.size());
    std::unordered_set<std::string> taken;
    // If f@8 has the C name f, a first DLL with f@8 and g and another with f and h give three
    // rows: f on both, g on the first only, h on the other only.
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The insert fails when an earlier row has claimed the C name, and the row then shows the
        // name as exported. The lookup below uses that same shown name, and the joined flags keep
        // an export of the other DLL from entering two rows.
        PairedRow row{taken.insert(firstNames[i]).second ? firstNames[i] : first[i].name, {}};
        row.exports[firstMachine] = {first[i].name, first[i].index};
        const auto match = otherByName.find(row.cName);
        if (match != otherByName.end() && !joined[match->second]) {
            joined[match->second] = true;
            row.exports[otherMachine] = {other[match->second].name, other[match->second].index};
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (joined[i])
            continue;
        // The set of taken names is shared with the first loop, so an alias left over here does
        // not repeat a C name that a joined row already claimed.
        PairedRow row{taken.insert(otherNames[i]).second ? otherNames[i] : other[i].name, {}};
        row.exports[otherMachine] = {other[i].name, other[i].index};
        rows.push_back(std::move(row));
    }
    return rows;
}

// The kinds and texts of the rows past the opened DLL's, by name, so that
// opening another DLL of the other machine keeps those it shares.
std::unordered_map<std::string, std::pair<std::string, std::string>> OtherRowCells(const Workspace& workspace,
                                                                                   int firstCount)
{
    std::unordered_map<std::string, std::pair<std::string, std::string>> cells;
    const DeclarationTable& table = workspace.Procs;
    // On the first pairing ProcCount equals firstCount, so the loop does not run and nothing is
    // carried over. For rows with equal names the first one's cells are kept.
    for (int row = firstCount + 1; row <= workspace.ProcCount; ++row)
        cells.try_emplace(table.Cell(NameColumn, row), table.Cell(KindColumn, row), table.Cell(ParmsColumn, row));
    return cells;
}

// Writes the paired rows to the table and to Machines.rows. The first firstCount rows must be the
// opened DLL's in their old order, because their kind and parameter cells are left as they stand.
void FillRows(Workspace& workspace, const std::vector<PairedRow>& rows, int firstCount, WindowsMachine firstMachine)
{
    // Must come before the row count and cells change: it reads the old rows, up to the old
    // ProcCount, which are overwritten below.
    const auto carried = OtherRowCells(workspace, firstCount);
    DeclarationTable& table = workspace.Procs;
    // The table's count includes the heading row 0, hence one more than the data rows.
    table.SetRowCount(static_cast<int>(rows.size()) + 1);
    workspace.Machines.rows.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const PairedRow& paired = rows[i];
        const bool firstExports = paired.exports[firstMachine].Exported();
        // The Index column has room for one index: the opened DLL's where it exports the routine,
        // otherwise the other DLL's. Code that needs both must read Machines.rows.
        const MachineExport& shown = paired.exports[firstExports ? firstMachine : 1 - firstMachine];
        table.SetCell(NameColumn, row, paired.cName);
        table.SetCell(IndexColumn, row, std::to_string(shown.index));
        // Rows of the other DLL alone may land on different positions than before, so their cells
        // are found by name, and cleared when the name is new so that no text of a former row
        // stays behind.
        if (row > firstCount) {
            const auto cells = carried.find(paired.cName);
            table.SetCell(KindColumn, row, cells == carried.end() ? std::string() : cells->second.first);
            table.SetCell(ParmsColumn, row, cells == carried.end() ? std::string() : cells->second.second);
        }
        workspace.Machines.rows.push_back(paired.exports);
    }
    workspace.ProcCount = static_cast<int>(rows.size());
}

// The checks that refuse a DLL all throw before the first write to the workspace, and the pairing
// works on copies. Keep any new check above the writes to the pair, or a refused file would leave
// a half-changed workspace.
void LoadOther(Workspace& workspace, const std::string& path, const TDLLScanner& scanner)
{
    const std::string fileName = FileNamePart(path);
    const WindowsMachine otherMachine = MachineOf(scanner, fileName);
    const WindowsMachine firstMachine = FirstMachine(workspace);
    if (otherMachine == firstMachine)
        throw Exception(fileName + " is a DLL for " + MachineWord(otherMachine) + " like " + workspace.CurrentDLL +
                        "; the other machine's DLL is one for " + MachineWord(OtherMachine(firstMachine)));

    // Read before the pair is altered, since FirstExports takes its names from the pair when one
    // is open. Its size also tells FillRows where the opened DLL's rows end.
    const std::vector<Export> first = FirstExports(workspace, firstMachine);
    const std::vector<PairedRow> rows = PairRows(first, firstMachine, ScannedExports(scanner));
    MachinePair& pair = workspace.Machines;
    pair.first = firstMachine;
    pair.fileNames[firstMachine] = workspace.CurrentDLL;
    pair.ordinalBases[firstMachine] = workspace.OrdinalBase;
    pair.fileNames[otherMachine] = fileName;
    pair.ordinalBases[otherMachine] = scanner.fOrdinalBase;
    FillRows(workspace, rows, static_cast<int>(first.size()), firstMachine);
}

}  // namespace

const char* MachineWord(WindowsMachine machine)
{
    return machine == Win32 ? "Win32" : "Win64";
}

void LoadOtherMachineDLL(Workspace& workspace, const std::string& path)
{
    LoadOther(workspace, path, ScanDllFile(path));
}

void LoadOtherMachineDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes)
{
    LoadOther(workspace, fileName, ScanDllBytes(fileName, bytes));
}

// Sorts each paired row into "on both", where names and ordinals are compared, or "on one only",
// where the C name is listed under that machine.
MachinePairReport ReportMachinePair(const Workspace& workspace)
{
    MachinePairReport report;
    const MachinePair& pair = workspace.Machines;
    report.routines = static_cast<int>(pair.rows.size());
    for (std::size_t i = 0; i < pair.rows.size(); ++i) {
        const auto& row = pair.rows[i];
        if (row[Win32].Exported() && row[Win64].Exported()) {
            report.differentNames += row[Win32].name != row[Win64].name;
            // Indexes alone cannot be compared, as the DLLs may have different bases: index 1 with
            // base 1 and index 0 with base 2 are both ordinal 2.
            report.differentOrdinals += row[Win32].index + pair.ordinalBases[Win32] !=
                                        row[Win64].index + pair.ordinalBases[Win64];
            continue;
        }
        // PairRows gives each row at least one export, so a row without a win32 export belongs to
        // win64.
        report.onlyOn[row[Win32].Exported() ? Win32 : Win64].push_back(
            workspace.Procs.Cell(NameColumn, static_cast<int>(i) + 1));
    }
    return report;
}

std::vector<std::string> MachinePairReportLines(const Workspace& workspace)
{
    const MachinePairReport report = ReportMachinePair(workspace);
    const MachinePair& pair = workspace.Machines;
    // The line of totals is always there and comes first; a machine gets a line of its own only
    // when it has routines the other lacks.
    std::vector<std::string> lines = {std::to_string(report.routines) + " routines in " + pair.fileNames[Win32] +
                                      " (Win32) and " + pair.fileNames[Win64] + " (Win64): " +
                                      std::to_string(report.differentNames) + " exported under different names, " +
                                      std::to_string(report.differentOrdinals) + " at different ordinals"};
    for (const WindowsMachine machine : {Win32, Win64}) {
        std::string names;
        for (const std::string& name : report.onlyOn[machine])
            names += (names.empty() ? "" : ", ") + name;
        if (!names.empty())
            lines.push_back("Only the " + std::string(MachineWord(machine)) + " DLL exports " + names);
    }
    return lines;
}

std::string MachinePairNotice(const Workspace& workspace)
{
    std::string notice;
    for (const std::string& line : MachinePairReportLines(workspace))
        notice += (notice.empty() ? "" : ".\n") + line;
    // The loop puts a full stop only between lines, so the last one gets its stop here.
    return notice + ".";
}

std::string MachineExportsText(const MachinePair& pair, int row)
{
    // Rows count from 1 here, so the heading row and rows past the pair's give an empty text.
    if (!pair.Open() || row < 1 || row > static_cast<int>(pair.rows.size()))
        return {};
    std::string text;
    for (const WindowsMachine machine : {Win32, Win64}) {
        const MachineExport& e = pair.Row(row)[machine];
        text += std::string(machine == Win32 ? "" : "\n") + MachineWord(machine) + ": ";
        text += e.Exported() ? e.name + ", ordinal " + std::to_string(e.index + pair.ordinalBases[machine])
                             : std::string("not exported");
    }
    return text;
}

std::string MachinePairCaption(const MachinePair& pair)
{
    // The two files are often named alike: each says its machine.
    const auto named = [&](WindowsMachine machine) {
        return pair.fileNames[machine] + " (" + MachineWord(machine) + ")";
    };
    return named(pair.first) + " + " + named(OtherMachine(pair.first));
}

}  // namespace vintrel
