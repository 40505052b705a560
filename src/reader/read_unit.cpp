#include "reader/read_unit.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/exception.h"
#include "naming/identifier_plan.h"
#include "naming/pascal_words.h"
#include "naming/word_set.h"
#include "reader/exported_name.h"
#include "reader/machine_conditionals.h"
#include "reader/macro_routine_reader.h"
#include "reader/source_tokenizer.h"
#include "reader/section_lines.h"
#include "reader/written_sections.h"
#include "table/latin1_case.h"
#include "table/one_machine_guard.h"
#include "table/kinds.h"
#include "table/machine_pair.h"
#include "table/name_list.h"

namespace vintrel {

namespace {

// A control character as Pascal writes it, #N, so a name shows on one line.
std::string WithControlCharactersVisible(std::string_view name)
{
    std::string shown;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            shown += "#" + std::to_string(static_cast<unsigned char>(c));
        else
            shown += c;
    }
    return shown;
}

bool IsChar(std::string_view token, char c)
{
    return token.size() == 1 && token[0] == c;
}

// The words the walk acts on. Every token of a heading is looked up, most
// of them several times, so a set of them is a mask of bits, one for each
// word's place in the list.
constexpr WordSet<19> Keywords({"BEGIN", "CONST", "CONSTRUCTOR", "DELAYED", "DESTRUCTOR", "END", "EXTERNAL",
                                "FUNCTION", "IMPLEMENTATION", "INDEX", "LABEL", "NAME", "PROCEDURE", "PROPERTY",
                                "RESOURCESTRING", "THREADVAR", "TYPE", "USES", "VAR"});

using KeywordMask = std::uint32_t;

consteval KeywordMask MaskOf(std::initializer_list<std::string_view> words)
{
    KeywordMask mask = 0;
    for (const std::string_view word : words) {
        if (!Keywords.Contains(word))
            throw "a keyword of the walk is in Keywords";
        mask |= KeywordMask{1} << Keywords.Find(word);
    }
    return mask;
}

bool IsAnyKeyword(std::string_view token, KeywordMask keywords)
{
    const std::size_t place = Keywords.Find(token);
    return place != Keywords.NotFound && ((KeywordMask{1} << place) & keywords) != 0;
}

// A declaration section of the interface other than routine headings.
constexpr KeywordMask SectionKeywords = MaskOf({"CONST", "TYPE", "VAR", "RESOURCESTRING", "THREADVAR", "LABEL"});
// Words that cannot belong to the heading before them: what follows a
// routine heading in an interface.
constexpr KeywordMask DeclarationKeywords =
    SectionKeywords | MaskOf({"PROCEDURE", "FUNCTION", "USES", "IMPLEMENTATION", "BEGIN", "END", "CONSTRUCTOR",
                              "DESTRUCTOR", "PROPERTY"});
// The clauses that say where a hand-written unit imports a routine from
// (`external 'x.dll' name 'x'`, `index N`, `delayed`): Build writes the
// unit's own, so they do not go into the parameter text.
constexpr KeywordMask ImportClauseKeywords = MaskOf({"EXTERNAL", "NAME", "INDEX", "DELAYED"});

bool StartsSection(std::string_view token)
{
    return IsAnyKeyword(token, SectionKeywords);
}

bool StartsDeclaration(std::string_view token)
{
    return IsAnyKeyword(token, DeclarationKeywords);
}

// A routine heading's keyword, in any letter case; the generator's spelling,
// which every heading of its units has, is compared first.
bool StartsHeading(std::string_view token)
{
    return token == KindProcedure || token == KindFunction || IsAnyKeyword(token, MaskOf({"PROCEDURE", "FUNCTION"}));
}

bool EndsInterface(std::string_view token)
{
    return IsKeyword(token, "IMPLEMENTATION");
}

// A directive after a heading starts with a word that is no reserved word:
// cdecl, stdcall, varargs, overload, deprecated ...
bool StartsDirective(std::string_view token)
{
    // Most often the next heading follows: no reserved word's lookup for it.
    if (token == KindProcedure || token == KindFunction)
        return false;
    // The tokenizer cuts a word whole, so its first character tells.
    return IsIdentifierSyntax(token.substr(0, 1)) && !IsReservedWord(token);
}

bool StartsImportClause(std::string_view token)
{
    return IsAnyKeyword(token, ImportClauseKeywords);
}

// What the walk does after a part of the unit was read.
enum class Next { Walk, HandleToken, Stop };

// One reading of one unit: the tokenizer's state and the table it writes.
class UnitReader {
public:
    UnitReader(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice)
        : table_(table), source_(fileName), notice_(notice), macroRoutines_(source_)
    {
    }

    // Walks the interface part, from the first "unit" and the "interface"
    // behind it up to "Implementation" or the last line of the file. A token
    // that a part read ahead where the walk would have read it is handled next.
    UnitReadReport ReadInterface()
    {
        if (!SkipTo("UNIT"))
            return std::move(report_);
        writtenByVintrel_ = WrittenByVintrel(source_.Comments());
        if (!SkipTo("INTERFACE", &unitName_))
            return std::move(report_);
        if (writtenByVintrel_)
            report_.sections.oneMachineTexts = GuardedMachineIn(source_.Comments());
        report_.unitName = unitName_;
        report_.interfaceFound = true;
        // Headings fill the rows in order: each column grows once, not row by row.
        table_.ReserveRows(table_.RowCount());
        availabilityCheck_ = AvailabilityCheckName(unitName_);
        Next next = Next::Walk;
        while (next == Next::HandleToken || (next == Next::Walk && !source_.AtEndOfFile())) {
            if (next == Next::Walk)
                source_.NextToken();
            next = HandleToken();
        }
        TakeMacroRoutines();
        return std::move(report_);
    }

private:
    // Per row placed: its cells before the reading, and whether a heading
    // of it was not read (the later ones are not read either).
    struct RowRead {
        std::string kind;
        std::string parms;
        bool placed = false;
        bool notRead = false;
        BranchOf branch = BranchOf::Both;  // of its first heading
        bool eachMachine = false;          // read for each machine
    };

    Next HandleToken()
    {
        const std::string_view token = source_.Token();
        // The comment that names them stands before the first section or heading.
        if (writtenByVintrel_ && !headingSeen_)
            TakeWindowsTypes();
        if (StartsHeading(token)) {
            // The routines made from a header's macros have no rows.
            if (writtenByVintrel_ && source_.Comments().find(MacroRoutinesComment) != std::string::npos)
                return macroRoutines_.ReadHeadings() ? Next::HandleToken : Next::Stop;
            headingSeen_ = true;
            return ReadDeclaration();
        }
        if (EndsInterface(token))
            return Next::Stop;
        if (IsKeyword(token, "USES"))
            return ReadUsesClause();
        if (StartsSection(token))
            return SkipSection();
        return Next::Walk;
    }

    // Their bodies stand in the implementation, after the walk's end.
    void TakeMacroRoutines()
    {
        macroRoutines_.ReadBodies();
        report_.sections.routines = macroRoutines_.Routines();
        for (std::string& name : macroRoutines_.Unread())
            report_.unread.push_back(std::move(name));
    }

    void TakeWindowsTypes()
    {
        if (std::vector<std::string> names = WindowsTypesIn(source_.Comments()); !names.empty())
            report_.sections.windowsTypes = std::move(names);
    }

    // The loader form uses Windows and SysUtils; the external form uses
    // Windows alone, and only for the Windows unit's types. Vintrel names the
    // units its bindings use after those.
    Next ReadUsesClause()
    {
        std::string clause;
        while (Advance()) {
            if (IsChar(source_.Token(), ';')) {
                TakeUsedUnits(clause);
                return Next::Walk;
            }
            if (StartsDeclaration(source_.Token()))
                return HandOver();
            clause += source_.Token();
        }
        return Next::Stop;
    }

    void TakeUsedUnits(const std::string& clause)
    {
        if (!writtenByVintrel_) {
            loaderForm_ = !IsKeyword(clause, "WINDOWS");
            return;
        }
        for (std::size_t from = 0; from <= clause.size();) {
            const std::size_t comma = std::min(clause.find(',', from), clause.size());
            const std::string_view unit = std::string_view(clause).substr(from, comma - from);
            if (IsKeyword(unit, "SYSUTILS"))
                loaderForm_ = true;
            else if (!IsKeyword(unit, "WINDOWS"))
                report_.sections.usedUnits.push_back({std::string(unit), {}});
            from = comma + 1;
        }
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

    // The lines recorded up to the heading that ends a section hold the
    // comment lines above it too ("{ Exported as f@8 }", its documentation,
    // its machine's branch), which belong to the heading; a comment above
    // the next section stays in this one.
    std::vector<std::string> WithoutHeadingsComments(std::vector<std::string> lines) const
    {
        if (!StartsHeading(source_.Token()))
            return lines;
        while (!lines.empty()) {
            const std::string_view line = Trimmed(lines.back());
            // A section never ends in an opening machine branch: that is the
            // heading's (a routine of one machine's DLL).
            const bool headingsBranch = line == Win64Condition || line == Win32Condition;
            if (!line.empty() && !(line.starts_with('{') && !line.starts_with("{$") && line.ends_with('}')) &&
                !IsDocCommentLine(line, "") && !headingsBranch)
                break;
            lines.pop_back();
        }
        return lines;
    }

    // Entered on a section's keyword. A Const or Type section that Vintrel
    // wrote for a header is taken back into the report's sections, in the
    // generator's form whatever blanks, empty lines and letter case the file
    // has; one that cannot be taken back has its names reported.
    Next SkipSection()
    {
        const std::string_view keyword = IsKeyword(source_.Token(), "CONST") ? "Const"
                                         : IsKeyword(source_.Token(), "TYPE") ? "Type"
                                                                              : "";
        if (!writtenByVintrel_ || keyword.empty())
            return PassSection();
        const bool keywordStartsLine = source_.StartsLine();
        source_.RecordLines();
        const Next next = PassSection();
        const std::vector<std::string> lines = WithoutHeadingsComments(source_.TakeRecordedLines());
        if (IsLoaderOwnSection(lines))
            return next;
        const bool endsLine = source_.StartsLine() && (next == Next::HandleToken || EndsInterface(source_.Token()));
        const std::optional<std::vector<std::string>> section =
            keywordStartsLine && endsLine ? WrittenSectionLines(keyword, lines) : std::nullopt;
        if (!section) {
            NoteUnread(lines);
            return next;
        }
        TakeSection(keyword, *section);
        return next;
    }

    void NoteUnread(const std::vector<std::string>& lines)
    {
        for (std::string& name : NamesDeclaredIn(lines))
            report_.unread.push_back(std::move(name));
    }

    void TakeSection(std::string_view keyword, const std::vector<std::string>& lines)
    {
        if (keyword == "Const" && !report_.sections.types.empty()) {
            report_.sections.pointerConstants = PointerConstantsOf(lines);
            if (!report_.sections.pointerConstants.empty())
                return;
        }
        for (const std::string& line : lines)
            report_.sections.oneMachineLayouts = report_.sections.oneMachineLayouts || IsRecordMachineNote(line);
        std::vector<PascalDeclaration> declarations = DeclarationsOf(lines);
        auto& section = keyword == "Const" ? report_.sections.constants : report_.sections.types;
        section.insert(section.end(), std::make_move_iterator(declarations.begin()),
                       std::make_move_iterator(declarations.end()));
    }

    // The loader form's own sections, which hold its library handle and its
    // exception class.
    bool IsLoaderOwnSection(const std::vector<std::string>& lines) const
    {
        const std::vector<std::string> names = NamesDeclaredIn(lines);
        return loaderForm_ && !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string& name) {
                   return name == unitName_ + "Handle" || name == "E" + unitName_;
               });
    }

    // Passes over a section's declarations up to the next declaration of the
    // interface. Procedural types, records and bracketed values hold
    // headings and ";" of their own.
    Next PassSection()
    {
        int nesting = 0;
        bool declarationStart = true;
        while (Advance()) {
            const std::string_view token = source_.Token();
            if (EndsInterface(token))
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
        // The kind is one of two constants, so it outlives the token; the
        // two keywords differ in length.
        const std::string_view kind = source_.Token().size() == KindProcedure.size() ? KindProcedure : KindFunction;
        const std::optional<std::string> exportedAs = ExportedNameIn(source_.Comments());
        conditionals_.Take(source_.Comments());
        const BranchOf branch = conditionals_.Current();
        if (writtenByVintrel_)
            commentsBeforeHeading_ = source_.Comments();
        source_.NextToken();
        if (!exportedAs && IsAvailabilityCheck(source_.Token()))
            return ReadParameterText();
        const int row = FindRoutineRow(exportedAs, source_.Token());
        std::string name = exportedAs ? *exportedAs : std::string(source_.Token());
        if (row < 0) {
            report_.unfound.push_back(std::move(name));
            return ReadParameterText();
        }
        RowRead& read = RowReadOf(row);
        const bool again = read.placed;
        if (!again) {
            read = {table_.Cell(KindColumn, row), table_.Cell(ParmsColumn, row), true, false, branch};
            if (writtenByVintrel_)
                TakeRoutineDoc(row);
            table_.SetCell(KindColumn, row, std::string(kind));
        }
        conditional_ = false;
        const Next next = ReadParameterText();
        // A conditional inside the heading, or a heading declared again with
        // another text (once per branch of a conditional): the unit says no
        // one text, so the row keeps what it had and the heading is named.
        const bool sameKind = table_.Cell(KindColumn, row) == kind;
        const bool sameAgain = again && sameKind && table_.Cell(ParmsColumn, row) == parms_;
        if (again && !sameAgain && sameKind && !read.notRead && !conditional_ && OtherMachinesBranch(read, branch)) {
            TakeOtherMachinesText(row, read, branch);
            return next;
        }
        if (read.notRead || conditional_ || (again && (!sameAgain || read.eachMachine))) {
            if (!read.notRead)
                report_.notRead.push_back(std::move(name));
            if (!read.notRead && again)
                --report_.placed;
            table_.SetCell(KindColumn, row, read.kind);
            table_.SetCell(ParmsColumn, row, read.parms);
            report_.sections.win32Routines.erase(table_.Cell(NameColumn, row));
            read.notRead = true;
            return next;
        }
        table_.SetCell(ParmsColumn, row, parms_);
        if (!again)
            ++report_.placed;
        return next;
    }

    // Whether a heading declared again stands in the other machine's branch
    // of the conditional its first one stood in.
    static bool OtherMachinesBranch(const RowRead& read, BranchOf branch)
    {
        const auto machine = [](BranchOf b) { return b == BranchOf::Win64 || b == BranchOf::Win32; };
        return machine(read.branch) && machine(branch) && read.branch != branch && !read.eachMachine;
    }

    // The row holds win64's text, the sections win32's beside it, as the
    // header fill gives a heading that differs between the machines.
    void TakeOtherMachinesText(int row, RowRead& read, BranchOf branch)
    {
        std::string first = table_.Cell(ParmsColumn, row);
        if (branch == BranchOf::Win64) {
            table_.SetCell(ParmsColumn, row, parms_);
            report_.sections.win32Routines[table_.Cell(NameColumn, row)] = {parms_, std::move(first)};
        } else {
            report_.sections.win32Routines[table_.Cell(NameColumn, row)] = {std::move(first), parms_};
        }
        read.eachMachine = true;
    }

    // The "//" lines the generator wrote above the heading and its "Exported
    // as" line go with the row.
    void TakeRoutineDoc(int row)
    {
        const std::string& comments = commentsBeforeHeading_;
        if (comments.find("//") == std::string::npos)
            return;
        // Re-indented lines and empty lines between them are the edits
        // people make; the generator writes the lines unindented and together.
        std::vector<std::string_view> lines;
        for (std::size_t from = 0; from < comments.size();) {
            const std::size_t end = std::min(comments.find('\n', from), comments.size());
            std::string_view line(comments.data() + from, end - from);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            line = Trimmed(line);
            if (!line.empty())
                lines.push_back(line);
            from = end + 1;
        }
        while (!lines.empty() && !IsDocCommentLine(lines.back(), ""))
            lines.pop_back();
        std::size_t first = lines.size();
        while (first > 0 && IsDocCommentLine(lines[first - 1], ""))
            --first;
        if (first < lines.size())
            report_.sections.routineDocs[table_.Cell(NameColumn, row)] =
                DocOfCommentLines({lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()}, "");
    }

    RowRead& RowReadOf(int row)
    {
        if (rowsRead_.size() < static_cast<std::size_t>(table_.RowCount()))
            rowsRead_.resize(static_cast<std::size_t>(table_.RowCount()));
        return rowsRead_[static_cast<std::size_t>(row)];
    }

    // A directive that a conditional ({$IFDEF ...}) stands before: the text
    // would lose the conditional and glue its branches.
    void NoteConditional()
    {
        conditional_ = conditional_ || source_.Comments().find("{$") != std::string::npos;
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
        NoteConditional();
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
                NoteConditional();
                parms_ += source_.Token();
            } while (!IsChar(source_.Token(), ';'));
        }
        return IsChar(source_.Token(), ';') ? ReadDirectives() : Next::Walk;
    }

    // Each directive up to its ";", as long as one follows; a directive cut
    // short by the file's end or the next declaration is left out.
    Next ReadDirectives()
    {
        for (;;) {
            if (!Advance())
                return Next::Walk;
            if (!StartsDirective(source_.Token()))
                return HandOver();
            const std::size_t directiveStart = parms_.size();
            const bool importClause = StartsImportClause(source_.Token());
            while (true) {
                // Build writes its own import clauses: a conditional among
                // a hand-written unit's ones loses nothing.
                if (!importClause)
                    NoteConditional();
                AppendWithBlanks(parms_);
                if (IsChar(source_.Token(), ';'))
                    break;
                const bool more = Advance();
                if (!more || StartsDeclaration(source_.Token())) {
                    parms_.resize(directiveStart);
                    return more ? HandOver() : Next::Walk;
                }
            }
            if (importClause)
                parms_.resize(directiveStart);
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
    MacroRoutineReader macroRoutines_;
    MachineConditionals conditionals_;
    std::string parms_;
    std::string commentsBeforeHeading_;
    bool conditional_ = false;  // a conditional stands inside the heading read last
    std::vector<RowRead> rowsRead_;
    std::string unitName_;
    std::string availabilityCheck_;
    bool loaderForm_ = false;
    bool writtenByVintrel_ = false;
    bool headingSeen_ = false;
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

UnitReadReport ReadUnit(Workspace& workspace, const std::string& fileName, const NoticeCallback& notice)
{
    UnitReadReport report = ReadUnit(workspace.Procs, fileName, notice);
    // Headings per machine alone (a hand-written unit's) leave the bindings
    // as they are but for those texts, which the unit's headings set.
    std::unordered_map<std::string, Win32Heading> win32Routines = std::move(report.sections.win32Routines);
    report.sections.win32Routines.clear();
    const bool sections = !report.sections.Empty();
    report.sections.win32Routines = std::move(win32Routines);
    if (sections) {
        workspace.Bindings = report.sections;
        return report;
    }
    if (report.sections.oneMachineTexts)
        workspace.Bindings.oneMachineTexts = report.sections.oneMachineTexts;
    workspace.Bindings.win32Routines = report.sections.win32Routines;
    return report;
}

std::string ReadNotice(const UnitReadReport& report)
{
    const std::string unfound = UnfoundHeadingsNotice(report);
    if (unfound.empty() || report.placed == 0)
        return unfound;
    const bool one = report.placed == 1;
    return std::to_string(report.placed) + (one ? " row got its" : " rows got their") +
           " kind and parameter text from the unit; " + unfound;
}

namespace {

// The count of `names`, what they are, and the first of them.
std::string NamesList(const std::vector<std::string>& names, const std::string& one, const std::string& many)
{
    // std::transform, not std::ranges::transform: the page's emscripten ships a libc++ without it.
    std::vector<std::string> shown(names.size());
    std::transform(names.begin(), names.end(), shown.begin(), WithControlCharactersVisible);
    return std::to_string(names.size()) + (names.size() == 1 ? one : many) + ": " + FirstNames(shown);
}

}  // namespace

std::string UnfoundHeadingsNotice(const UnitReadReport& report)
{
    std::string news;
    const auto add = [&](const std::string& part) { news += (news.empty() ? "" : "; ") + part; };
    if (!report.unfound.empty())
        add(NamesList(report.unfound, " heading names no exported name of the DLL, and was not read",
                      " headings name no exported name of the DLL, and were not read"));
    if (!report.notRead.empty())
        add(NamesList(report.notRead, " heading holds a conditional or is declared once per branch, and was not read",
                      " headings hold a conditional or are declared once per branch, and were not read"));
    if (!report.unread.empty())
        add(NamesList(report.unread, " declaration of the unit's own (constant, type or routine) was not read",
                      " declarations of the unit's own (constants, types, routines) were not read"));
    if (!report.interfaceFound || report.placed)
        return news;
    if (report.unfound.empty() && report.notRead.empty())
        return "The unit's interface declares no routine: nothing was read" + (news.empty() ? "" : "; " + news);
    return "No heading was read: " + news;
}

}  // namespace vintrel
