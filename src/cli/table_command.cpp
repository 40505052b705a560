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
        case '\\': out.Append("\\\\"); break;
        case '\t': out.Append("\\t"); break;
        case '\r': out.Append("\\r"); break;
        case '\n': out.Append("\\n"); break;
        default: out.Append(c);
        }
    }
}

void AppendTextRow(ChunkedOutput& out, const DeclarationTable& table, int row)
{
    for (int col = 0; col < ColumnCount; ++col) {
        AppendEscaped(out, table.Cell(col, row));
        out.Append(col + 1 < ColumnCount ? '\t' : '\n');
    }
}

// LoadDLL fills the Index column with decimal numbers; a cell holding
// anything else stays a string rather than break the document.
void AppendJsonIndex(ChunkedOutput& out, const std::string& cell)
{
    const bool number = !cell.empty() && cell.size() < 16 &&
                        std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        (cell == "0" || cell[0] != '0');
    if (number)
        out.Append(cell);
    else
        AppendJsonString(out, cell);
}

void AppendJsonRow(ChunkedOutput& out, const DeclarationTable& table, int row)
{
    AppendJsonSeparator(out, static_cast<std::size_t>(row - 1));
    out.Append("{\"kind\":");
    AppendJsonString(out, table.Cell(KindColumn, row));
    out.Append(",\"name\":");
    AppendJsonString(out, table.Cell(NameColumn, row));
    out.Append(",\"index\":");
    AppendJsonIndex(out, table.Cell(IndexColumn, row));
    out.Append(",\"parameters\":");
    AppendJsonString(out, table.Cell(ParmsColumn, row));
    out.Append('}');
}

}  // namespace

int RunTable(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, {"--read", "--decls"}, {"--json"});
    const Workspace workspace = PrepareWorkspace(arguments);
    const bool json = arguments.Has("--json");

    ChunkedOutput out;
    if (json)
        AppendJsonHead(out, workspace.CurrentDLL, workspace.Machine, workspace.OrdinalBase, "rows");
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        if (json)
            AppendJsonRow(out, workspace.Procs, row);
        else
            AppendTextRow(out, workspace.Procs, row);
    }
    if (json)
        AppendJsonTail(out);
    out.Flush();
    return 0;
}

}  // namespace vintrel::cli
