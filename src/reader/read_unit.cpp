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
            const std::string_view token = source_.Token();
            if (token == KindProcedure || token == KindFunction)
                ReadDeclaration();
            else if (token == "Implementation")
                return;
            else if (IsKeyword(token, "USES"))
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
            while (!IsKeyword(source_.Token(), keyword))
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
        // The kind is one of two constants, so it outlives the token.
        const std::string_view kind = source_.Token() == KindProcedure ? KindProcedure : KindFunction;
        source_.NextToken();
        const int row = FindRoutineRow(source_.Token());
        if (row < 0)
            return;
        table_.SetCell(KindColumn, row, std::string(kind));
        source_.NextToken();
        // Gathered in a buffer kept for the next heading: the cell gets one
        // allocation of its final size.
        parms_.assign(source_.Token());
        if (IsChar(source_.Token(), '(')) {
            // Inside the parentheses the spacing of the file is kept.
            source_.AppendThrough(')', parms_);
            AppendNextToken();
        }
        if (IsChar(source_.Token(), ':')) {
            // The result type and the ";" behind it, without their spaces.
            AppendNextToken();
            AppendNextToken();
        }
        table_.SetCell(ParmsColumn, row, parms_);
    }

    // By name, case ignored, else by the identifier the unit was written
    // with: the plan of the unit's own name, in the form its interface shows
    // (a loader unit's has a uses clause). A made identifier never equals a
    // row's name, and of names alike but for case the first keeps its own.
    int FindRoutineRow(std::string_view identifier)
    {
        // A unit lists its routines in the table's order: the row after the
        // last one found is looked at first.
        int row = table_.FindRow(identifier, lastRow_ + 1);
        if (row < 0)
            row = FindMadeIdentifierRow(identifier);
        if (row >= 0)
            lastRow_ = row;
        return row;
    }

    int FindMadeIdentifierRow(std::string_view identifier)
    {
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

    void AppendNextToken()
    {
        source_.NextToken();
        parms_ += source_.Token();
    }

    static bool IsChar(std::string_view token, char c) { return token.size() == 1 && token[0] == c; }

    DeclarationTable& table_;
    SourceTokenizer source_;
    const NoticeCallback& notice_;
    std::string parms_;
    std::string unitName_;
    bool loaderForm_ = false;
    int lastRow_ = 0;  // the row of the routine read last
    // Upper-cased made identifiers; filled at the first name no row holds.
    std::optional<std::unordered_map<std::string, int>> rowsByMadeIdentifier_;
};

}  // namespace

void ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
{
    UnitReader(table, fileName, notice).ReadInterface();
}

}  // namespace vintrel
