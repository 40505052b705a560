#include "reader/exported_name.h"

namespace vintrel {

namespace {

constexpr std::string_view Opening = "{ Exported as ";
constexpr std::string_view Closing = " }";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view EscapedBrace = "}(*}*){";

// The last line of the text that does not go on from a line before: the
// unit writer starts each continuation line with a blank.
std::string_view LastWrittenLine(std::string_view text)
{
    std::size_t end = text.size();
    for (;;) {
        const std::size_t lineEnd = text.rfind(LineEnd, end);
        if (lineEnd == std::string_view::npos)
            return text;
        const std::size_t next = lineEnd + LineEnd.size();
        if (next < text.size() && text[next] != ' ')
            return text.substr(next);
        if (lineEnd == 0)
            return text;
        end = lineEnd - 1;
    }
}

std::string Replaced(std::string_view text, std::string_view what, std::string_view with)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t from = 0;;) {
        const std::size_t found = text.find(what, from);
        out.append(text.substr(from, found - from));
        if (found == std::string_view::npos)
            return out;
        out.append(with);
        from = found + what.size();
    }
}

}  // namespace

std::optional<std::string> ExportedNameIn(std::string_view comments)
{
    // Most headings have no comment before them.
    if (comments.empty())
        return std::nullopt;
    while (!comments.empty() && (comments.back() == ' ' || comments.back() == '\r' || comments.back() == '\n'))
        comments.remove_suffix(1);
    const std::string line = Replaced(LastWrittenLine(comments), "\r\n ", "");
    const std::string_view text = line;
    if (text.size() < Opening.size() + Closing.size() || !text.starts_with(Opening) || !text.ends_with(Closing))
        return std::nullopt;
    const std::string_view escaped = text.substr(Opening.size(), text.size() - Opening.size() - Closing.size());
    // A "}" left over ends a comment inside: these are several comments.
    if (escaped.empty() || Replaced(escaped, EscapedBrace, "").find('}') != std::string::npos)
        return std::nullopt;
    return Replaced(escaped, EscapedBrace, "}");
}

}  // namespace vintrel
