/*
 * Finds the next row whose name holds a text, testing each data row at most once with a case-blind
 * match at every position.
 */
#include "table/name_search.h"

#include "table/latin1_case.h"

namespace vintrel {

bool ContainsFolded(std::string_view name, std::string_view text)
{
    // Adding on the left avoids name.size() - text.size(), which would wrap round when the text is
    // longer than the name.
    for (std::size_t at = 0; at + text.size() <= name.size(); ++at) {
        if (EqualFolded(name.substr(at, text.size()), text))
            return true;
    }
    return false;
}

int FindNameContaining(const DeclarationTable& table, std::string_view text, int from, SearchDirection direction)
{
    const int dataRows = table.RowCount() - 1;
    if (text.empty() || dataRows < 1)
        return -1;
    // Backward adds dataRows - 1, which is one step back in the remainder: with 5 rows, 0 goes to
    // 4.
    const int step = direction == SearchDirection::Forward ? 1 : dataRows - 1;
    // Data rows 1..dataRows counted from 0, so that going round is a remainder.
    int at = ((from - 1) % dataRows + dataRows) % dataRows;
    for (int visited = 0; visited < dataRows; ++visited, at = (at + step) % dataRows) {
        if (ContainsFolded(table.Cell(NameColumn, at + 1), text))
            return at + 1;
    }
    return -1;
}

}  // namespace vintrel
