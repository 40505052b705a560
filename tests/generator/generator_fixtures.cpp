/*
 * Builds the workspaces that generator tests run on and converts between lists of lines and CR LF
 * text. FooWorkspace passes fixed rows to MakeWorkspace; SplitUnitLines undoes UnitLines as long
 * as no line holds a CR LF itself.
 */
#include "generator_fixtures.h"

namespace vintrel::test {

Workspace MakeWorkspace(const std::string& fileName, const std::vector<TableRow>& rows)
{
    Workspace workspace;
    workspace.CurrentDLL = fileName;
    // Cuts the last four characters, so the file name needs an extension like ".DLL": "FOO.DLL"
    // gives "FOO".
    workspace.DLLName = fileName.substr(0, fileName.size() - 4);
    DeclarationTable& table = workspace.Procs;
    // One row more than the data for the header: five rows of FOO make six.
    table.SetRowCount(static_cast<int>(rows.size()) + 1);
    int row = 1;
    for (const TableRow& r : rows) {
        table.SetCell(KindColumn, row, r.kind);
        table.SetCell(NameColumn, row, r.name);
        table.SetCell(IndexColumn, row, r.index);
        table.SetCell(ParmsColumn, row, r.parms);
        ++row;
    }
    return workspace;
}

Workspace FooWorkspace()
{
    return MakeWorkspace("FOO.DLL", {
        {"Function", "Alpha", "0", "(A: Integer; var B: PChar): Integer;"},
        {"Procedure", "Beta", "1", ""},
        {"", "Delta", "2", ""},
        {"Function", "Epsilon", "3", ":Integer;"},
        {"Comment", "Gamma", "4", "obsolete"},
    });
}

std::string UnitLines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::vector<std::string> SplitUnitLines(const std::string& unit)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = unit.find("\r\n"); end != std::string::npos; end = unit.find("\r\n", start)) {
        lines.push_back(unit.substr(start, end - start));
        // Steps over the CR LF; text after the last one is not returned.
        start = end + 2;
    }
    return lines;
}

}  // namespace vintrel::test
