#include "pascal_types/used_type_names.h"

#include <algorithm>

#include "table/latin1_case.h"

namespace vintrel {

namespace {

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// Whether the parse below looks at this character: the others stand for
// nothing a type name depends on.
bool IsSignificant(char c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == ';' || c == ':' || c == '=' || c == '.';
}

// The text's tokens: identifiers, string literals and the significant
// characters; blanks, other characters and comments ({ }, (* *), //)
// passed over.
void Tokenize(std::string_view text, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    std::size_t at = 0;
    const auto skipTo = [&](std::string_view closing) {
        const std::size_t end = text.find(closing, at);
        at = end == std::string_view::npos ? text.size() : end + closing.size();
    };
    while (at < text.size()) {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (IsIdentStart(c)) {
            const std::size_t start = at;
            while (at < text.size() && IsIdentChar(text[at]))
                ++at;
            tokens.push_back(text.substr(start, at - start));
        } else if (c == '{') {
            skipTo("}");
        } else if (c == '(' && next == '*') {
            at += 2;
            skipTo("*)");
        } else if (c == '/' && next == '/') {
            at = std::min(text.find_first_of("\r\n", at), text.size());
        } else if (c == '\'') {
            const std::size_t start = at++;
            skipTo("'");
            tokens.push_back(text.substr(start, at - start));
        } else {
            if (IsSignificant(c))
                tokens.push_back(text.substr(at, 1));
            ++at;
        }
    }
}

using TokenSpan = std::vector<std::string_view>;

// Whether the token is the one character `c`: compared without a length count.
bool Is(std::string_view token, char c)
{
    return token.size() == 1 && token.front() == c;
}

// The type that tokens [from, to) name: a name, "array of" a name, or none.
void AddTypeName(const TokenSpan& tokens, std::size_t from, std::size_t to, std::vector<std::string_view>& names)
{
    if (from < to && EqualAsciiCaseBlind(tokens[from], "array")) {
        from += 2;  // "array of"
        if (from < to && EqualAsciiCaseBlind(tokens[from], "const"))
            return;
    }
    if (from >= to || !IsIdentStart(tokens[from].front()))
        return;
    if (from + 1 < to && Is(tokens[from + 1], '.'))
        return;
    names.push_back(tokens[from]);
}

// Adds the types of the parameters between the "(" at `open` and its ")";
// gives the position after that ")".
std::size_t AddParameterTypes(const TokenSpan& tokens, std::size_t open, std::vector<std::string_view>& names)
{
    int depth = 0;
    std::size_t colon = 0;
    std::size_t typeEnd = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        if (t.size() != 1)
            continue;
        const char c = t.front();
        depth += c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
        const bool endsParameter = (depth == 1 && c == ';') || depth == 0;
        if (depth == 1 && c == ':' && colon == 0)
            colon = i;
        else if (depth == 1 && c == '=' && colon != 0 && typeEnd == 0)
            typeEnd = i;
        if (endsParameter) {
            if (colon != 0)
                AddTypeName(tokens, colon + 1, typeEnd != 0 ? typeEnd : i, names);
            colon = 0;
            typeEnd = 0;
        }
        if (depth == 0)
            return i + 1;
    }
    return tokens.size();
}

}  // namespace

std::vector<std::string_view> UsedTypeNames(std::string_view parms)
{
    TypeNameScanner scanner;
    return scanner.Scan(parms);
}

const std::vector<std::string_view>& TypeNameScanner::Scan(std::string_view parms)
{
    Tokenize(parms, tokens_);
    names_.clear();
    std::size_t at = 0;
    if (at < tokens_.size() && Is(tokens_[at], '('))
        at = AddParameterTypes(tokens_, at, names_);
    if (at < tokens_.size() && Is(tokens_[at], ':')) {
        std::size_t end = at + 1;
        while (end < tokens_.size() && !Is(tokens_[end], ';'))
            ++end;
        AddTypeName(tokens_, at + 1, end, names_);
    }
    return names_;
}

}  // namespace vintrel
