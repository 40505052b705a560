#include "generator/declaration_text.h"

#include <algorithm>

#include "table/latin1_case.h"

namespace vintrel {

namespace {

constexpr std::string_view StdCallDirective = " stdcall;";
constexpr std::string_view VarWord = "var ";

// Where the four characters "var " stand in `text` at `pos`, letters in any case.
bool VarWordAt(std::string_view text, std::size_t pos)
{
    return EqualAsciiCaseBlind(text.substr(pos, VarWord.size()), VarWord);
}

std::size_t FindVarWord(std::string_view text)
{
    for (std::size_t pos = 0; pos + VarWord.size() <= text.size(); ++pos) {
        if (VarWordAt(text, pos))
            return pos;
    }
    return std::string_view::npos;
}

// The list up to its first ")" with every ";" turned into "," and every
// ":" dropped together with what follows it up to the next "," or ")".
std::string NamesAndSeparators(std::string_view list)
{
    std::string names;
    names.reserve(list.size());
    bool inType = false;
    for (const char c : list) {
        const char kept = c == ';' ? ',' : c;
        if (kept == ':')
            inType = true;
        else if (kept == ',' || kept == ')')
            inType = false;
        if (!inType)
            names.push_back(kept);
    }
    return names;
}

// A removal can join the characters around it into a new "var ", so the
// search starts over from the front after each one.
void RemoveVarWords(std::string& text)
{
    for (std::size_t pos = FindVarWord(text); pos != std::string::npos; pos = FindVarWord(text))
        text.erase(pos, VarWord.size());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The word that ends the text (blanks and ";" after it left aside) when a ";"
// stands before it, else the empty word; `text` keeps what precedes that ";".
std::string_view LastDirective(std::string_view& text)
{
    while (!text.empty() && (IsBlank(text.back()) || text.back() == ';'))
        text.remove_suffix(1);
    std::size_t start = text.size();
    while (start > 0 && IsAsciiLetter(text[start - 1]))
        --start;
    const std::string_view word = text.substr(start);
    std::size_t before = start;
    while (before > 0 && IsBlank(text[before - 1]))
        --before;
    if (before == 0 || text[before - 1] != ';')
        return {};
    text = text.substr(0, before - 1);
    return word;
}

}  // namespace

bool EndsWithCallingConvention(std::string_view parms)
{
    std::string_view word = LastDirective(parms);
    if (EqualAsciiCaseBlind(word, "varargs"))
        word = LastDirective(parms);
    for (const std::string_view convention : {"cdecl", "stdcall", "pascal", "register", "safecall"}) {
        if (EqualAsciiCaseBlind(word, convention))
            return true;
    }
    return false;
}

bool TakesVariableArguments(std::string_view parms)
{
    for (std::string_view word = LastDirective(parms); !word.empty(); word = LastDirective(parms)) {
        if (EqualAsciiCaseBlind(word, "varargs"))
            return true;
    }
    return false;
}

bool TakesStdCallOption(std::string_view parms, bool useStdCall)
{
    return useStdCall && !EndsWithCallingConvention(parms);
}

std::string Signature(const DeclarationTable& table, int row, bool useStdCall)
{
    return Signature(table.Cell(ParmsColumn, row), useStdCall);
}

std::string Signature(std::string_view parms, bool useStdCall)
{
    std::string text;
    // One allocation for the parameters and whatever completes them.
    text.reserve(parms.size() + 1 + StdCallDirective.size());
    text = parms;
    if (text.empty() || text.back() != ';')
        text.push_back(';');
    if (TakesStdCallOption(parms, useStdCall))
        text.append(StdCallDirective);
    return text;
}

std::string WithoutComments(std::string_view text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with('\'')) {
            const std::size_t quote = text.find('\'', at + 1);
            const std::size_t after = quote == std::string_view::npos ? text.size() : quote + 1;
            kept.append(text.substr(at, after - at));
            at = after;
            continue;
        }
        const std::string_view end = rest.starts_with('{')    ? "}"
                                     : rest.starts_with("(*") ? "*)"
                                     : rest.starts_with("//") ? "\n"
                                                              : "";
        if (end.empty()) {
            kept += text[at++];
            continue;
        }
        const std::size_t close = text.find(end, at + 1);
        at = close == std::string_view::npos ? text.size() : close + end.size();
        kept += ' ';
    }
    return kept;
}

std::string ParmsToArgs(std::string_view text)
{
    const std::string parms = WithoutComments(text);
    const std::size_t close = parms.find(')');
    if (close == std::string_view::npos)
        return {};
    std::string args = NamesAndSeparators(std::string_view(parms).substr(0, close + 1));
    RemoveVarWords(args);
    // What is left of a text no compiler takes ("(var *: T)") must not open
    // a comment in the call: "(*" and "//" are parted by a blank.
    for (std::size_t at = 0; at + 1 < args.size(); ++at) {
        if ((args[at] == '(' && args[at + 1] == '*') || (args[at] == '/' && args[at + 1] == '/'))
            args.insert(at + 1, 1, ' ');
    }
    return args;
}

// Each name is the last word of its piece of the argument list.
bool AnyArgumentName(std::string_view args, const std::function<bool(std::string_view)>& test)
{
    if (args.size() < 2)
        return false;
    const std::string_view list = args.substr(1, args.size() - 2);  // inside "(" and ")"
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string_view piece = list.substr(start, comma - start);
        while (!piece.empty() && IsBlank(piece.back()))
            piece.remove_suffix(1);
        const std::size_t blank = piece.find_last_of(" \t\r\n");
        piece = blank == std::string_view::npos ? piece : piece.substr(blank + 1);
        if (!piece.empty() && test(piece))
            return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace vintrel
