/*
 * Prints the prepared workspace's declaration rows, one after another, either as tab-separated
 * text or as one JSON document. RunTable chooses the form once, from the --json option, and every
 * row then goes through that form's row writer into a single shared ChunkedOutput. Columns for the
 * two machines are added only while the workspace's machine pair is open. The JSON head has to
 * come before the first row and the tail after the last, with the flush at the end.
 */
#include <algorithm>
#include <string>

#include "cli/chunked_output.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/json_text.h"

namespace vintrel::cli {

namespace {

// Keeps every row on one line of the listing.
void AppendEscaped(ChunkedOutput& out, const std::string& cell)
{
    for (const char c : cell) {
        switch (c) {
        // Doubling the backslash keeps the escapes unambiguous: a tab becomes \t, while a
        // backslash followed by the letter t becomes \\t.
        case '\\': out.Append("\\\\"); break;
        case '\t': out.Append("\\t"); break;
        case '\r': out.Append("\\r"); break;
        case '\n': out.Append("\\n"); break;
        default: out.Append(c);
        }
    }
}

// Each machine's export name and ordinal, or two empty fields where its DLL
// lacks the routine.
void AppendTextMachines(ChunkedOutput& out, const MachinePair& pair, int row)
{
    for (const WindowsMachine machine : {Win32, Win64}) {
        const MachineExport& e = pair.Row(row)[machine];
        // Both tabs are written even when the routine is not exported, so each row gains exactly
        // four fields and later columns stay aligned.
        out.Append('\t');
        AppendEscaped(out, e.name);
        out.Append('\t');
        if (e.Exported())
            out.Append(std::to_string(e.index + pair.ordinalBases[machine]));
    }
}

void AppendTextRow(ChunkedOutput& out, const Workspace& workspace, int row)
{
    const DeclarationTable& table = workspace.Procs;
    for (int col = 0; col < ColumnCount; ++col) {
        AppendEscaped(out, table.Cell(col, row));
        if (col + 1 < ColumnCount)
            out.Append('\t');
    }
    if (workspace.Machines.Open())
        AppendTextMachines(out, workspace.Machines, row);
    out.Append('\n');
}

void AppendJsonMachines(ChunkedOutput& out, const MachinePair& pair, int row)
{
    for (const WindowsMachine machine : {Win32, Win64}) {
        const MachineExport& e = pair.Row(row)[machine];
        // The comma leads because these members follow "parameters" in an object that is already
        // open.
        out.Append(machine == Win32 ? ",\"win32\":" : ",\"win64\":");
        if (!e.Exported()) {
            out.Append("null");
            continue;
        }
        out.Append("{\"name\":");
        AppendJsonString(out, e.name);
        out.Append(",\"ordinal\":" + std::to_string(e.index + pair.ordinalBases[machine]) + "}");
    }
}

// LoadDLL fills the Index column with decimal numbers; a cell holding
// anything else stays a string rather than break the document.
void AppendJsonIndex(ChunkedOutput& out, const std::string& cell)
{
    // Fifteen digits at most stay below 2^53, so a reader that keeps numbers as doubles loses
    // nothing. JSON allows no leading zero: "0" and "12" go out as numbers, "007" and an empty
    // cell as strings.
    const bool number = !cell.empty() && cell.size() < 16 &&
                        std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        (cell == "0" || cell[0] != '0');
    if (number)
        out.Append(cell);
    else
        AppendJsonString(out, cell);
}

void AppendJsonRow(ChunkedOutput& out, const Workspace& workspace, int row)
{
    const DeclarationTable& table = workspace.Procs;
    // Rows count from 1 but the separator takes a position from 0, so row 1 passes 0.
    AppendJsonSeparator(out, static_cast<std::size_t>(row - 1));
    out.Append("{\"kind\":");
    AppendJsonString(out, table.Cell(KindColumn, row));
    out.Append(",\"name\":");
    AppendJsonString(out, table.Cell(NameColumn, row));
    out.Append(",\"index\":");
    AppendJsonIndex(out, table.Cell(IndexColumn, row));
    out.Append(",\"parameters\":");
    AppendJsonString(out, table.Cell(ParmsColumn, row));
    if (workspace.Machines.Open())
        AppendJsonMachines(out, workspace.Machines, row);
    out.Append('}');
}

}  // namespace

int RunTable(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, WorkspaceOptions({}), {"--json"});
    const Workspace workspace = PrepareWorkspace(arguments);
    const bool json = arguments.Has("--json");

    ChunkedOutput out;
    if (json)
        AppendJsonHead(out, workspace.CurrentDLL, workspace.Machine, workspace.OrdinalBase, "rows");
    // Row numbers run from 1 through ProcCount inclusive; with no rows, the JSON tail follows the
    // head directly.
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        if (json)
            AppendJsonRow(out, workspace, row);
        else
            AppendTextRow(out, workspace, row);
    }
    if (json)
        AppendJsonTail(out);
    out.Flush();
    return 0;
}

}  // namespace vintrel::cli
