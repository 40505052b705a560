#include "reader/read_unit.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/exception.h"
#include "naming/identifier_plan.h"
#include "naming/pascal_words.h"
#include "reader/exported_name.h"
#include "reader/macro_routine_reader.h"
#include "reader/source_tokenizer.h"
#include "table/header_bindings.h"
#include "table/latin1_case.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// Names of unfound headings the notice lists.
constexpr std::size_t FirstNames = 5;

bool IsChar(std::string_view token, char c)
{
    return token.size() == 1 && token[0] == c;
}

// Length and first letter are compared in place first: every token of a
// result type and every directive is looked up.
bool IsAnyKeyword(std::string_view token, std::initializer_list<std::string_view> upperKeywords)
{
    if (token.empty())
        return false;
    const char first = UpperAscii(token[0]);
    for (const std::string_view keyword : upperKeywords) {
        if (keyword.size() == token.size() && keyword[0] == first && IsKeyword(token, keyword))
            return true;
    }
    return false;
}

// A declaration section of the interface other than routine headings.
bool StartsSection(std::string_view token)
{
    return IsAnyKeyword(token, {"CONST", "TYPE", "VAR", "RESOURCESTRING", "THREADVAR", "LABEL"});
}

// A word that cannot belong to the heading before it: what follows a
// routine heading in an interface.
bool StartsDeclaration(std::string_view token)
{
    return StartsSection(token) ||
           IsAnyKeyword(token, {"PROCEDURE", "FUNCTION", "USES", "IMPLEMENTATION", "BEGIN", "END", "CONSTRUCTOR",
                                "DESTRUCTOR", "PROPERTY"});
}

// A directive after a heading starts with a word that is no reserved word:
// cdecl, stdcall, varargs, overload, deprecated ...
bool StartsDirective(std::string_view token)
{
    // Most often the next heading follows: no reserved word's lookup for it.
    if (token == KindProcedure || token == KindFunction)
        return false;
    return IsIdentifierSyntax(token) && !IsReservedWord(token);
}

// What the walk does after a part of the unit was read.
enum class Next { Walk, HandleToken, Stop };

// One reading of one unit: the tokenizer's state and the table it writes.
class UnitReader {
public:
    UnitReader(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
        : table_(table), source_(fileName), notice_(notice), fileName_(fileName)
    {
    }

    // Walks the interface part, from the first "unit" and the "interface"
    // behind it up to "Implementation" or the last line of the file. A token
    // that a part read ahead where the walk would have read it is handled next.
    UnitReadReport ReadInterface()
    {
        if (!SkipTo("UNIT") || !SkipTo("INTERFACE", &unitName_))
            return std::move(report_);
        availabilityCheck_ = AvailabilityCheckName(unitName_);
        Next next = Next::Walk;
        while (next == Next::HandleToken || (next == Next::Walk && !source_.AtEndOfFile())) {
            if (next == Next::Walk)
                source_.NextToken();
            next = HandleToken();
        }
        return std::move(report_);
    }

private:
    Next HandleToken()
    {
        const std::string_view token = source_.Token();
        // The routines made from a header's macros end the interface: they
        // have no rows (see ReadMacroRoutines).
        if ((token == KindProcedure || token == KindFunction) &&
            source_.Comments().find(MacroRoutinesComment) != std::string::npos) {
            report_.routines = ReadMacroRoutines(fileName_);
            return Next::Stop;
        }
        if (token == KindProcedure || token == KindFunction)
            return ReadDeclaration();
        if (token == "Implementation")
            return Next::Stop;
        if (IsKeyword(token, "USES"))
            loaderForm_ = true;
        else if (StartsSection(token))
            return SkipSection();
        return Next::Walk;
    }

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

    // The next token where the walk would take one: on the last line only
    // what stands on it, else whatever comes (failing where only blanks do).
    bool Advance()
    {
        readOnLastLine_ = source_.AtEndOfFile();
        if (readOnLastLine_)
            return source_.TryNextToken();
        source_.NextToken();
        return true;
    }

    void NextToken()
    {
        readOnLastLine_ = source_.AtEndOfFile();
        source_.NextToken();
    }

    // A token read ahead that belongs to the walk. The walk takes no token
    // once the last line is read, so one read from there ends it.
    Next HandOver() const { return readOnLastLine_ ? Next::Stop : Next::HandleToken; }

    // Entered on a section's keyword; passes over its declarations up to the
    // next declaration of the interface. Procedural types, records and
    // bracketed values hold headings and ";" of their own.
    Next SkipSection()
    {
        int nesting = 0;
        bool declarationStart = true;
        while (Advance()) {
            const std::string_view token = source_.Token();
            if (token == "Implementation")
                return Next::Stop;
            if (nesting == 0 && declarationStart && StartsDeclaration(token))
                return HandOver();
            if (IsChar(token, '(') || IsKeyword(token, "RECORD"))
                ++nesting;
            else if ((IsChar(token, ')') || IsKeyword(token, "END")) && nesting > 0)
                --nesting;
            declarationStart = IsChar(token, ';');
        }
        return Next::Stop;
    }

    // Entered on "Procedure" or "Function"; copies the keyword and the
    // parameter text into the row of the routine named next, if there is one.
    Next ReadDeclaration()
    {
        // The kind is one of two constants, so it outlives the token.
        const std::string_view kind = source_.Token() == KindProcedure ? KindProcedure : KindFunction;
        const std::optional<std::string> exportedAs = ExportedNameIn(source_.Comments());
        source_.NextToken();
        if (!exportedAs && IsAvailabilityCheck(source_.Token()))
            return ReadParameterText();
        const int row = FindRoutineRow(exportedAs, source_.Token());
        if (row >= 0)
            table_.SetCell(KindColumn, row, std::string(kind));
        else
            report_.unfound.push_back(exportedAs ? *exportedAs : std::string(source_.Token()));
        const Next next = ReadParameterText();
        if (row >= 0)
            table_.SetCell(ParmsColumn, row, parms_);
        return next;
    }

    // The loader unit's own function beside the routines: a routine of that
    // name has another identifier and its "Exported as" line.
    bool IsAvailabilityCheck(std::string_view identifier) const
    {
        return loaderForm_ && EqualFolded(identifier, availabilityCheck_);
    }

    // Into parms_: the token after the name; a bracketed list with the
    // spacing of the file; a result type and its ";" without blanks; then
    // the directives with their blanks.
    Next ReadParameterText()
    {
        source_.NextToken();
        // Gathered in a buffer kept for the next heading: the cell gets one
        // allocation of its final size.
        parms_.assign(source_.Token());
        if (IsChar(source_.Token(), '(')) {
            source_.AppendParenthesized(parms_);
            source_.NextToken();
            parms_ += source_.Token();
        }
        if (IsChar(source_.Token(), ':')) {
            do {
                NextToken();
                if (StartsDeclaration(source_.Token()))
                    return HandOver();
                parms_ += source_.Token();
            } while (!IsChar(source_.Token(), ';'));
        }
        return IsChar(source_.Token(), ';') ? ReadDirectives() : Next::Walk;
    }

    // Each directive up to its ";", as long as one follows.
    Next ReadDirectives()
    {
        for (;;) {
            if (!Advance())
                return Next::Walk;
            if (!StartsDirective(source_.Token()))
                return HandOver();
            directive_.clear();
            while (true) {
                AppendWithBlanks(directive_);
                if (IsChar(source_.Token(), ';'))
                    break;
                if (!Advance())
                    return Next::Walk;
                if (StartsDeclaration(source_.Token()))
                    return HandOver();
            }
            parms_ += directive_;
        }
    }

    // The token with the blanks before it, less the one the unit writer puts
    // at the start of a continuation line.
    void AppendWithBlanks(std::string& out) const
    {
        std::string_view blanks = source_.Blanks();
        if (source_.StartsLine() && !blanks.empty())
            blanks.remove_prefix(1);
        out += blanks;
        out += source_.Token();
    }

    // By the exact name of the heading's "Exported as" line where it has
    // one; else by name, case ignored, else by the identifier the unit was
    // written with: the plan of the unit's own name, in the form its
    // interface shows (a loader unit's has a uses clause). A made identifier
    // never equals a row's name, and of names alike but for case the first
    // keeps its own.
    int FindRoutineRow(const std::optional<std::string>& exportedAs, std::string_view identifier)
    {
        int row = -1;
        if (exportedAs) {
            row = table_.MatchName(*exportedAs).row;
            if (row >= 0 && table_.Cell(NameColumn, row) != *exportedAs)
                row = -1;
        } else {
            // A unit lists its routines in the table's order: the row after
            // the last one found is looked at first.
            row = table_.FindRow(identifier, lastRow_ + 1);
            if (row < 0)
                row = FindMadeIdentifierRow(identifier);
        }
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

    DeclarationTable& table_;
    SourceTokenizer source_;
    const NoticeCallback& notice_;
    const std::string& fileName_;
    std::string parms_;
    std::string directive_;
    std::string unitName_;
    std::string availabilityCheck_;
    bool loaderForm_ = false;
    bool readOnLastLine_ = false;  // the current token was read after the last line
    int lastRow_ = 0;  // the row of the routine read last
    // Upper-cased made identifiers; filled at the first name no row holds.
    std::optional<std::unordered_map<std::string, int>> rowsByMadeIdentifier_;
    UnitReadReport report_;
};

}  // namespace

UnitReadReport ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
{
    return UnitReader(table, fileName, notice).ReadInterface();
}

void KeepMacroRoutines(HeaderBindings& bindings, std::vector<PascalRoutine> routines)
{
    std::unordered_set<std::string> present;
    for (const PascalRoutine& routine : bindings.routines)
        present.insert(UpperAscii(routine.name));
    for (PascalRoutine& routine : routines) {
        if (present.insert(UpperAscii(routine.name)).second)
            bindings.routines.push_back(std::move(routine));
    }
}

std::string UnfoundHeadingsNotice(const UnitReadReport& report)
{
    const std::size_t count = report.unfound.size();
    if (count == 0)
        return {};
    std::string text = std::to_string(count) + (count == 1 ? " heading names" : " headings name") +
                       " no exported name of the DLL, and " + (count == 1 ? "was" : "were") + " not read";
    for (std::size_t i = 0; i < count && i < FirstNames; ++i)
        text += (i == 0 ? ": " : ", ") + report.unfound[i];
    if (count > FirstNames)
        text += ", ...";
    return text;
}

}  // namespace vintrel
