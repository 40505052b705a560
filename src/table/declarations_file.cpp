/*
 * Turns a text list of declarations into kinds and parameter texts in the table's rows.
 * ParseDeclarations cuts the text into lines and ParseLine checks each one; ApplyDeclarations then
 * looks up the names through MatchName and writes the cells. The whole list is parsed before the
 * loop touches a row, which is why a malformed line can throw with the table unchanged.
 */
#include "table/declarations_file.h"

#include <string_view>
#include <vector>

#include "core/exception.h"
#include "platform/read_file.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

struct Declaration {
    int lineNumber;
    std::string kind;
    std::string name;
    std::string parms;
};

// Gives one field more than there are tabs, empty fields included: "A", two tabs and "B" give "A",
// "" and "B". The fields are views into the line.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool IsKnownKind(std::string_view kind)
{
    // An empty kind is accepted, so a line that begins with a tab clears the row's kind.
    return kind.empty() || kind == KindFunction || kind == KindProcedure || kind == KindComment || kind == KindIgnore;
}

Declaration ParseLine(std::string_view line, int lineNumber, const std::string& path)
{
    const auto fail = [&](const std::string& reason) {
        return Exception(path + ":" + std::to_string(lineNumber) + ": " + reason);
    };
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() < 2 || fields.size() > 3)
        throw fail("expected KIND, NAME and PARMS separated by tabs, found " + std::to_string(fields.size()) +
                   (fields.size() == 1 ? " field" : " fields"));
    if (!IsKnownKind(fields[0]))
        throw fail("unknown kind \"" + std::string(fields[0]) + "\"");
    if (fields[1].empty())
        throw fail("the name is empty");
    return {lineNumber, std::string(fields[0]), std::string(fields[1]),
            fields.size() == 3 ? std::string(fields[2]) : std::string()};
}

std::vector<Declaration> ParseDeclarations(const std::string& text, const std::string& path)
{
    std::vector<Declaration> declarations;
    std::string_view rest = text;
    // The number advances in the loop header, so skipped blank and "#" lines count too and
    // messages give the file's own line numbers.
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        declarations.push_back(ParseLine(line, lineNumber, path));
    }
    return declarations;
}

}  // namespace

void ApplyDeclarations(DeclarationTable& table, const std::string& path, const WarningCallback& warn)
{
    for (Declaration& declaration : ParseDeclarations(ReadWholeFile(path), path)) {
        const std::string where = path + ":" + std::to_string(declaration.lineNumber) + ": ";
        const DeclarationTable::Match match = table.MatchName(declaration.name);
        const int row = match.row;
        if (row < 0) {
            warn(where + "no export named " + declaration.name);
            continue;
        }
        if (match.caseTwins)
            warn(where + declaration.name + " matches exports that differ only in case; applied to " +
                 table.Cell(NameColumn, row));
        // Both cells are overwritten: a line without PARMS empties the parameter text, and a later
        // line for the same row wins.
        table.SetCell(KindColumn, row, std::move(declaration.kind));
        table.SetCell(ParmsColumn, row, std::move(declaration.parms));
    }
}

}  // namespace vintrel
