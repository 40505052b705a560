/*
 * Finds the comment that documents a declaration by searching the header's own text, and reduces
 * it to plain lines. DocComments::Of gets the declaration's offsets from libclang and the file's
 * text from Contents; FindComment then picks a comment beside, above or below it, and CleanComment
 * strips marks, gutter and indentation. Up to that last step the helpers pass views and offsets
 * into the source and copy nothing, so the translation unit must outlive them. RenameDocParameters
 * works on the finished lines.
 */
#include "header/doc_comments.h"

#include <algorithm>

#include "header/binding_types.h"

namespace vintrel {

namespace {

using Text = std::string_view;

// A newline is not blank here, so trimming never joins lines; '\r' is, so lines ending in CRLF
// compare like others.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

Text Trimmed(Text text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t LineStart(Text source, std::size_t at)
{
    // Searching from at - 1 leaves a newline at `at` itself to the line it ends: in "ab\ncd",
    // offset 2 gives 0 and offset 3 gives 3. At 0 the subtraction would wrap round.
    const std::size_t newline = at == 0 ? Text::npos : source.rfind('\n', at - 1);
    return newline == Text::npos ? 0 : newline + 1;
}

std::size_t LineEnd(Text source, std::size_t at)
{
    return std::min(source.find('\n', at), source.size());
}

// The line after the one `at` stands on starts here; the source's size when none.
std::size_t NextLine(Text source, std::size_t at)
{
    return std::min(LineEnd(source, at) + 1, source.size());
}

// `lineStart` may equal the source's size, and the empty rest then counts as blank; beyond it
// substr would throw.
bool IsBlankLine(Text source, std::size_t lineStart)
{
    return Trimmed(source.substr(lineStart, LineEnd(source, lineStart) - lineStart)).empty();
}

// These marks document what stands before them, so FindComment takes such a comment only from the
// declaration's own line.
bool IsTrailingDoxygen(Text comment)
{
    return comment.starts_with("///<") || comment.starts_with("//!<") || comment.starts_with("/**<") ||
           comment.starts_with("/*!<");
}

// What may stand before a declaration on its line for a comment above to
// belong to it: nothing, "typedef" (a record's), or "#define" (a constant's).
bool StartsItsLine(Text before)
{
    before = Trimmed(before);
    if (before.empty() || before == "typedef")
        return true;
    if (!before.starts_with('#'))
        return false;
    // Trimmed again after the '#', as "#  define" is valid C too.
    before = Trimmed(before.substr(1));
    return before == "define";
}

// The comment whose last line ends just before `lineStart`: a block comment
// starting a line of its own, or a run of "//" lines. Empty when there is none.
Text CommentAbove(Text source, std::size_t lineStart)
{
    if (lineStart == 0)
        return {};
    const std::size_t above = LineStart(source, lineStart - 1);
    const Text line = Trimmed(source.substr(above, lineStart - 1 - above));
    if (line.ends_with("*/")) {
        const std::size_t close = source.rfind("*/", lineStart - 1);
        const std::size_t open = source.rfind("/*", close == 0 ? 0 : close - 1);
        if (open == Text::npos || !Trimmed(source.substr(LineStart(source, open), open - LineStart(source, open))).empty())
            return {};
        return source.substr(open, close + 2 - open);
    }
    if (!line.starts_with("//"))
        return {};
    std::size_t first = above;
    // Climbs while the line above is a "//" line too; a blank line or code ends the run.
    while (first > 0) {
        const std::size_t previous = LineStart(source, first - 1);
        if (!Trimmed(source.substr(previous, first - 1 - previous)).starts_with("//"))
            break;
        first = previous;
    }
    const std::size_t open = source.find("//", first);
    return source.substr(open, lineStart - 1 - open);
}

// The comment that starts at `open` ("/*" or "//"), "//" lines that follow
// it directly included.
Text CommentAt(Text source, std::size_t open)
{
    if (source.substr(open).starts_with("/*")) {
        const std::size_t close = source.find("*/", open + 2);
        return close == Text::npos ? Text() : source.substr(open, close + 2 - open);
    }
    std::size_t end = LineEnd(source, open);
    while (end < source.size()) {
        const std::size_t next = end + 1;
        if (!Trimmed(source.substr(next, LineEnd(source, next) - next)).starts_with("//"))
            break;
        end = LineEnd(source, next);
    }
    return source.substr(open, end - open);
}

// Where the first comment after `from` on its line opens, passing over
// string and character literals; npos when none does.
std::size_t CommentOnLine(Text source, std::size_t from)
{
    const std::size_t end = LineEnd(source, from);
    for (std::size_t i = from; i + 1 < end; ++i) {
        if (source[i] == '"' || source[i] == '\'') {
            const char quote = source[i];
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. One left open ends with the line.
            for (++i; i < end && source[i] != quote; ++i)
                i += source[i] == '\\' ? 1 : 0;
        } else if (source[i] == '/' && (source[i + 1] == '*' || source[i + 1] == '/')) {
            return i;
        }
    }
    return Text::npos;
}

// zlib's: a comment on the line after the declaration, then a blank line.
Text CommentBelow(Text source, std::size_t declarationEnd)
{
    const std::size_t next = NextLine(source, declarationEnd);
    const std::size_t open = source.find_first_not_of(" \t\r\f\v", next);
    if (next >= source.size() || open == Text::npos || open >= LineEnd(source, next) ||
        !(source.substr(open).starts_with("/*") || source.substr(open).starts_with("//")))
        return {};
    const Text comment = CommentAt(source, open);
    const std::size_t after = open + comment.size();
    if (comment.empty() || IsTrailingDoxygen(comment) || !Trimmed(source.substr(after, LineEnd(source, after) - after)).empty())
        return {};
    // Without a blank line or the end of the file after it, the comment is taken to describe the
    // next declaration and is refused.
    const std::size_t following = NextLine(source, after);
    return following >= source.size() || IsBlankLine(source, following) ? comment : Text();
}

// The order decides between rivals: a trailing Doxygen comment, then one above, then a plain
// trailing one, and last one below. The search on the line starts at the declaration's end, so
// comments between its parameters are not considered.
Text FindComment(Text source, std::size_t start, std::size_t end)
{
    const std::size_t onLine = CommentOnLine(source, end);
    const Text trailing = onLine == Text::npos ? Text() : CommentAt(source, onLine);
    if (IsTrailingDoxygen(trailing))
        return trailing;
    const std::size_t lineStart = LineStart(source, start);
    if (StartsItsLine(source.substr(lineStart, start - lineStart))) {
        const Text above = CommentAbove(source, lineStart);
        if (!above.empty() && !IsTrailingDoxygen(above))
            return above;
    }
    if (!trailing.empty())
        return trailing;
    return CommentBelow(source, end);
}

// Doxygen's marks after "/*" or "//": "*", "!", "/" and a "<".
Text WithoutDoxygenMark(Text line)
{
    while (!line.empty() && (line.front() == '*' || line.front() == '/' || line.front() == '!'))
        line.remove_prefix(1);
    if (line.starts_with('<'))
        line.remove_prefix(1);
    return line;
}

// The comment's lines without its opening and closing marks.
std::vector<std::string> Unmarked(Text comment)
{
    const bool block = comment.starts_with("/*");
    if (block) {
        comment.remove_prefix(2);
        comment.remove_suffix(std::min<std::size_t>(2, comment.size()));
        while (!comment.empty() && comment.back() == '*')
            comment.remove_suffix(1);
    }
    std::vector<std::string> lines;
    // The <= lets even an empty comment yield one line, which CleanComment relies on when it calls
    // front().
    for (std::size_t from = 0; from <= comment.size();) {
        const std::size_t end = std::min(comment.find('\n', from), comment.size());
        Text line = comment.substr(from, end - from);
        if (!block) {
            line = Trimmed(line);
            line.remove_prefix(std::min<std::size_t>(2, line.size()));
        }
        // In a block only the first line loses its marks here. The stars of the later ones must
        // stay for DropGutter, which judges them together.
        lines.emplace_back(!block || lines.empty() ? WithoutDoxygenMark(line) : line);
        from = end + 1;
    }
    return lines;
}

// Continuation lines of a block that all start with "*" lose it.
void DropGutter(std::vector<std::string>& lines)
{
    bool gutter = lines.size() > 1;
    for (std::size_t i = 1; i < lines.size() && gutter; ++i) {
        // One line of text without a star keeps them all, since the stars may then be a list's
        // bullets. Blank lines do not count against a gutter.
        const Text line = Trimmed(lines[i]);
        gutter = line.empty() || line.starts_with('*');
    }
    if (!gutter)
        return;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t star = lines[i].find('*');
        if (star != std::string::npos)
            lines[i].erase(0, star + 1);
    }
}

// Removes the smallest indentation of the non-blank lines from `from` on, so indents of 3 and 5
// become 0 and 2. When all are blank, `shared` stays npos and nothing changes.
void DropSharedIndentation(std::vector<std::string>& lines, std::size_t from)
{
    std::size_t shared = std::string::npos;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (!Trimmed(lines[i]).empty())
            shared = std::min(shared, lines[i].find_first_not_of(" \t"));
    }
    for (std::size_t i = from; i < lines.size() && shared != std::string::npos; ++i)
        lines[i].erase(0, std::min(shared, lines[i].size()));
}

}  // namespace

DocLines CleanComment(std::string_view comment)
{
    std::vector<std::string> lines = Unmarked(comment);
    const bool block = comment.starts_with("/*");
    if (block) {
        DropGutter(lines);
        while (!lines.front().empty() && IsBlank(lines.front().front()))
            lines.front().erase(0, 1);
    }
    // A block's first line starts behind the opening mark, so its indentation is trimmed
    // separately and does not count for the others.
    DropSharedIndentation(lines, block ? 1 : 0);
    for (std::string& line : lines) {
        while (!line.empty() && (IsBlank(line.back()) || line.back() == '\n'))
            line.pop_back();
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); });
    lines.erase(lines.begin(), first);
    return lines;
}

Text DocComments::Contents(CXFile file) const
{
    const auto known = contents_.find(file);
    if (known != contents_.end())
        return known->second;
    std::size_t size = 0;
    const char* contents = clang_getFileContents(unit_, file, &size);
    // A failed read is cached as well, as a view with null data, which Of tells from an empty
    // file.
    const Text text = contents == nullptr ? Text() : Text(contents, size);
    contents_.emplace(file, text);
    return text;
}

DocLines DocComments::Of(CXCursor cursor) const
{
    if (InSystemHeader(cursor))
        return {};
    const CXSourceRange extent = clang_getCursorExtent(cursor);
    CXFile file = nullptr;
    CXFile endFile = nullptr;
    unsigned start = 0;
    unsigned end = 0;
    clang_getFileLocation(clang_getRangeStart(extent), &file, nullptr, nullptr, &start);
    clang_getFileLocation(clang_getRangeEnd(extent), &endFile, nullptr, nullptr, &end);
    // The offsets index a single text, so an extent that spans two files gets no documentation.
    if (file == nullptr || clang_File_isEqual(file, endFile) == 0 || end < start)
        return {};
    const Text contents = Contents(file);
    if (contents.data() == nullptr || end > contents.size())
        return {};
    const Text comment = FindComment(contents, start, end);
    return comment.empty() ? DocLines() : CleanComment(comment);
}

void RenameDocParameters(DocLines& doc, const std::vector<std::string>& cNames,
                         const std::vector<std::string>& pascalNames)
{
    for (std::string& line : doc) {
        const std::size_t at = line.find_first_not_of(" \t");
        const std::string_view command = at == std::string::npos ? std::string_view() : DoxygenCommand(std::string_view(line).substr(at));
        if (command != "param" && !command.starts_with("param["))
            continue;
        // The 1 passes over the character that introduces the command. With "type" paired to
        // "AType", "\param type The kind" becomes "\param AType The kind".
        const std::size_t nameStart = line.find_first_not_of(" \t", at + 1 + command.size());
        if (nameStart == std::string::npos)
            continue;
        const std::size_t nameEnd = std::min(line.find_first_of(" \t", nameStart), line.size());
        const auto found = std::find(cNames.begin(), cNames.end(), line.substr(nameStart, nameEnd - nameStart));
        // Names pair by position; one unknown to `cNames`, or without a Pascal counterpart, stays
        // as written.
        if (found != cNames.end() && static_cast<std::size_t>(found - cNames.begin()) < pascalNames.size())
            line.replace(nameStart, nameEnd - nameStart, pascalNames[static_cast<std::size_t>(found - cNames.begin())]);
    }
}

}  // namespace vintrel
