/*
 * Checks each row's kind against its parameter text before a unit is built. GivesResultType looks
 * only at the first character after the parameter list, and KindAndResultNotes collects the names
 * of the rows that disagree, giving at most one note for each direction.
 */
#include "table/result_types.h"

#include "table/kinds.h"
#include "table/listed_rows.h"
#include "table/name_list.h"

namespace vintrel {

namespace {

constexpr std::string_view Blanks = " \t";

// The position after the bracket that closes the one at `open`, quoted text
// passed over; npos when it does not close.
std::size_t AfterClosingBracket(std::string_view text, std::size_t open)
{
    int depth = 0;
    bool quoted = false;
    for (std::size_t at = open; at < text.size(); ++at) {
        const char c = text[at];
        // A quote doubled inside a literal switches the flag twice and so leaves it as it was. In
        // "(A: Char = ')'):Word" the quoted bracket is not counted, and the list ends at the one
        // before the colon.
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0)
            return at + 1;
    }
    return std::string_view::npos;
}

}  // namespace

bool GivesResultType(std::string_view parms)
{
    // A text without a list is tested from its first character, so ":Int64;" gives a result type.
    // "(A: Integer); stdcall;" does not, as a semicolon follows the list.
    std::size_t at = parms.find_first_not_of(Blanks);
    if (at != std::string_view::npos && parms[at] == '(')
        at = AfterClosingBracket(parms, at);
    if (at == std::string_view::npos)
        return false;
    at = parms.find_first_not_of(Blanks, at);
    return at != std::string_view::npos && parms[at] == ':';
}

std::vector<std::string> KindAndResultNotes(const Workspace& workspace)
{
    const DeclarationTable& table = workspace.Procs;
    std::vector<std::string> proceduresWithResult;
    std::vector<std::string> functionsWithout;
    const int rows = ListedRows(workspace);
    for (int row = 1; row <= rows; ++row) {
        const std::string& kind = table.Cell(KindColumn, row);
        const bool result = GivesResultType(table.Cell(ParmsColumn, row));
        // Rows of any other kind enter neither list, whatever their text.
        if (kind == KindProcedure && result)
            proceduresWithResult.push_back(table.Cell(NameColumn, row));
        else if (kind == KindFunction && !result)
            functionsWithout.push_back(table.Cell(NameColumn, row));
    }
    std::vector<std::string> notes;
    if (!proceduresWithResult.empty())
        notes.push_back("Procedure rows whose parameter text gives a result type, so the unit does not compile "
                        "(make them Functions, or take the result type out): " +
                        CountAndFirstNames(proceduresWithResult));
    if (!functionsWithout.empty())
        notes.push_back("Function rows whose parameter text gives no result type, so the unit does not compile "
                        "(make them Procedures, or give the result type after the parameters): " +
                        CountAndFirstNames(functionsWithout));
    return notes;
}

}  // namespace vintrel
