#include "reader/read_unit.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/exception.h"
#include "naming/identifier_plan.h"
#include "reader/source_tokenizer.h"
#include "table/latin1_case.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// One reading of one unit: the tokenizer's state and the table it writes.
class UnitReader {
public:
    UnitReader(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
        : table_(table), source_(fileName), notice_(notice)
    {
    }

    // Walks the interface part, from the first "unit" and the "interface"
    // behind it up to "Implementation" or the last line of the file.
    void ReadInterface()
    {
        if (!SkipTo("UNIT") || !SkipTo("INTERFACE", &unitName_))
            return;
        while (!source_.AtEndOfFile()) {
            source_.NextToken();
            const std::string& token = source_.Token();
            if (token == KindProcedure || token == KindFunction)
                ReadDeclaration();
            else if (token == "Implementation")
                return;
            else if (UpperAscii(token) == "USES")
                loaderForm_ = true;
        }
    }

private:
    // A missing keyword is the user's news, not a failure: whatever stopped
    // the search, the user hears which keyword was not found. `first` gets
    // the first token looked at.
    bool SkipTo(std::string_view keyword, std::string* first = nullptr)
    {
        try {
            source_.NextToken();
            if (first != nullptr)
                *first = source_.Token();
            while (UpperAscii(source_.Token()) != keyword)
                source_.NextToken();
            return true;
        } catch (const Exception&) {
            notice_(std::string(keyword) + " not found");
            return false;
        }
    }

    // Entered on "Procedure" or "Function"; copies the keyword and the
    // parameter text into the row of the routine named next, if there is one.
    void ReadDeclaration()
    {
        const std::string kind = source_.Token();
        source_.NextToken();
        const int row = FindRoutineRow(source_.Token());
        if (row < 0)
            return;
        table_.SetCell(KindColumn, row, kind);
        source_.NextToken();
        std::string parms = source_.Token();
        if (source_.Token() == "(") {
            // Inside the parentheses the spacing of the file is kept.
            do {
                source_.NextToken();
                parms += source_.Blanks();
                parms += source_.Token();
            } while (source_.Token() != ")");
            AppendNextToken(parms);
        }
        if (source_.Token() == ":") {
            // The result type and the ";" behind it, without their spaces.
            AppendNextToken(parms);
            AppendNextToken(parms);
        }
        table_.SetCell(ParmsColumn, row, std::move(parms));
    }

    // By name, case ignored, else by the identifier the unit was written
    // with: the plan of the unit's own name, in the form its interface shows
    // (a loader unit's has a uses clause). A made identifier never equals a
    // row's name, and of names alike but for case the first keeps its own.
    int FindRoutineRow(const std::string& identifier)
    {
        const int row = table_.FindRow(identifier);
        if (row >= 0)
            return row;
        if (!rowsByMadeIdentifier_)
            MapMadeIdentifiers();
        const auto found = rowsByMadeIdentifier_->find(UpperAscii(identifier));
        return found == rowsByMadeIdentifier_->end() ? -1 : found->second;
    }

    void MapMadeIdentifiers()
    {
        rowsByMadeIdentifier_.emplace();
        const IdentifierPlan plan(table_, unitName_, loaderForm_);
        for (int row = 1; row < table_.RowCount(); ++row) {
            if (plan.Renamed(row))
                rowsByMadeIdentifier_->emplace(UpperAscii(plan.Identifier(row)), row);
        }
    }

    void AppendNextToken(std::string& text)
    {
        source_.NextToken();
        text += source_.Token();
    }

    DeclarationTable& table_;
    SourceTokenizer source_;
    const NoticeCallback& notice_;
    std::string unitName_;
    bool loaderForm_ = false;
    // Upper-cased made identifiers; filled at the first name no row holds.
    std::optional<std::unordered_map<std::string, int>> rowsByMadeIdentifier_;
};

}  // namespace

void ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
{
    UnitReader(table, fileName, notice).ReadInterface();
}

}  // namespace vintrel
