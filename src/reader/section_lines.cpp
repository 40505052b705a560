#include "reader/section_lines.h"

#include "reader/source_tokenizer.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

constexpr std::string_view Blanks = " \t";
// The branch of a unit for both machines, which the generator writes at the
// line's start ({$IF (SizeOf(Pointer) = 8) and ...} is a record's check).
constexpr std::string_view MachineCondition = "{$IF SizeOf(Pointer)";

// Counts the brackets of `line` outside strings and comments into `depth`;
// `commentEnd` holds the end of a comment that runs on to the next line.
void CountBrackets(std::string_view line, int& depth, std::string_view& commentEnd)
{
    for (std::size_t at = 0; at < line.size();) {
        if (!commentEnd.empty()) {
            const std::size_t found = line.find(commentEnd, at);
            if (found == std::string_view::npos)
                return;
            at = found + commentEnd.size();
            commentEnd = {};
            continue;
        }
        const char c = line[at];
        const char next = at + 1 < line.size() ? line[at + 1] : '\0';
        if (c == '/' && next == '/')
            return;
        if (c == '{' || (c == '(' && next == '*')) {
            commentEnd = c == '{' ? "}" : "*)";
            at += c == '{' ? 1 : 2;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', at + 1);
            at = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            depth += c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
            ++at;
        }
    }
}

// Whole lines: a line whose brackets are still open takes the next ones.
std::vector<std::string> JoinedLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> joined;
    std::string pending;
    int depth = 0;
    std::string_view commentEnd;
    for (const std::string& line : lines) {
        const std::string_view text = Trimmed(line);
        if (text.empty())
            continue;
        if (!pending.empty())
            pending += ' ';
        pending += text;
        CountBrackets(text, depth, commentEnd);
        if (depth <= 0) {
            joined.push_back(std::move(pending));
            pending.clear();
            depth = 0;
        }
    }
    if (!pending.empty())
        joined.push_back(std::move(pending));
    return joined;
}

bool EndsWithWord(std::string_view text, std::string_view upperWord)
{
    if (text.size() <= upperWord.size())
        return false;
    const char before = text[text.size() - upperWord.size() - 1];
    return (before == ' ' || before == '=') && IsKeyword(text.substr(text.size() - upperWord.size()), upperWord);
}

bool StartsWithWord(std::string_view text, std::string_view upperWord)
{
    return text.size() > upperWord.size() && text[upperWord.size()] == ' ' &&
           IsKeyword(text.substr(0, upperWord.size()), upperWord);
}

// The generator's indentation, line by line: a record's fields and its
// variants stand deeper than the declarations; the machines' branches stand
// at the line's start, the other conditionals as declarations do.
class Indenter {
public:
    std::string Indented(std::string_view text)
    {
        if (text.starts_with(MachineCondition) && text.find("{$", 2) == std::string_view::npos) {
            machineBranches_.push_back(true);
            return std::string(text);
        }
        if (text == "{$IFDEF FPC}")
            machineBranches_.push_back(false);
        const bool closes = text == "{$ENDIF}" || text == "{$IFEND}";
        if (closes || text == "{$ELSE}") {
            const bool machine = !machineBranches_.empty() && machineBranches_.back();
            if (closes && !machineBranches_.empty())
                machineBranches_.pop_back();
            return machine ? std::string(text) : " " + std::string(text);
        }
        // The record's keywords in the generator's spelling, whatever case
        // the file has.
        if (IsKeyword(text, "END;")) {
            depth_ = 1;
            return " end;";
        }
        std::string line = std::string(static_cast<std::size_t>(depth_), ' ') + std::string(text);
        if (EndsWithWord(text, "RECORD")) {
            line.replace(line.size() - 6, 6, "record");
            depth_ = 2;
        }
        else if (depth_ == 2 && StartsWithWord(text, "CASE"))
            depth_ = 3;
        return line;
    }

private:
    int depth_ = 1;
    std::vector<bool> machineBranches_;  // the conditionals open, whether each is a machine's branch
};

}  // namespace

std::string_view Trimmed(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(Blanks);
    if (start == std::string_view::npos)
        return {};
    return line.substr(start, line.find_last_not_of(Blanks) + 1 - start);
}

std::vector<std::string> IndentedAsWritten(const std::vector<std::string>& lines)
{
    Indenter indenter;
    std::vector<std::string> indented;
    for (const std::string& line : JoinedLines(lines))
        indented.push_back(indenter.Indented(line));
    return indented;
}

std::optional<std::vector<std::string>> WrittenSectionLines(std::string_view keyword,
                                                            const std::vector<std::string>& lines)
{
    if (lines.empty() || !IsKeyword(Trimmed(lines.front()), UpperAscii(keyword)))
        return std::nullopt;
    std::vector<std::string> section = {std::string(keyword)};
    const std::vector<std::string> body = IndentedAsWritten({lines.begin() + 1, lines.end()});
    section.insert(section.end(), body.begin(), body.end());
    section.emplace_back();
    return section;
}

}  // namespace vintrel
