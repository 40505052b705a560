#include <algorithm>
#include <string>

#include "cli/chunked_output.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/json_text.h"

namespace vintrel::cli {

namespace {

// Keeps every row on one line of the listing.
void AppendEscaped(std::string& out, const std::string& cell)
{
    for (const char c : cell) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
}

void AppendTextRow(std::string& out, const DeclarationTable& table, int row)
{
    for (int col = 0; col < ColumnCount; ++col) {
        AppendEscaped(out, table.Cell(col, row));
        out += col + 1 < ColumnCount ? '\t' : '\n';
    }
}

// LoadDLL fills the Index column with decimal numbers; a cell holding
// anything else stays a string rather than break the document.
void AppendJsonIndex(std::string& out, const std::string& cell)
{
    const bool number = !cell.empty() && cell.size() < 16 &&
                        std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        (cell == "0" || cell[0] != '0');
    if (number)
        out += cell;
    else
        AppendJsonString(out, cell);
}

void AppendJsonRow(std::string& out, const DeclarationTable& table, int row)
{
    AppendJsonSeparator(out, static_cast<std::size_t>(row - 1));
    out += "{\"kind\":";
    AppendJsonString(out, table.Cell(KindColumn, row));
    out += ",\"name\":";
    AppendJsonString(out, table.Cell(NameColumn, row));
    out += ",\"index\":";
    AppendJsonIndex(out, table.Cell(IndexColumn, row));
    out += ",\"parameters\":";
    AppendJsonString(out, table.Cell(ParmsColumn, row));
    out += '}';
}

}  // namespace

int RunTable(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, {"--read", "--decls"}, {"--json"});
    const Workspace workspace = PrepareWorkspace(arguments);
    const bool json = arguments.Has("--json");

    ChunkedOutput out;
    if (json)
        AppendJsonHead(out.Chunk(), workspace.CurrentDLL, workspace.Machine, workspace.OrdinalBase, "rows");
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        if (json)
            AppendJsonRow(out.Chunk(), workspace.Procs, row);
        else
            AppendTextRow(out.Chunk(), workspace.Procs, row);
        out.EndRecord();
    }
    if (json)
        AppendJsonTail(out.Chunk());
    out.Flush();
    return 0;
}

}  // namespace vintrel::cli
