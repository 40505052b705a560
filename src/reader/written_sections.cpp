/*
 * Takes the text of a written unit apart again: its banner, the comment naming Windows types, and
 * the lines of its sections. DeclarationsOf and PointerConstantsOf rely on the exact indentation
 * and line order of a normalized section, while NamesDeclaredIn normalizes the lines itself first.
 * DeclaredName decides for both DeclarationsOf and NamesDeclaredIn which lines declare something.
 */
#include "reader/written_sections.h"

#include <optional>

#include "naming/pascal_words.h"
#include "reader/section_lines.h"

namespace vintrel {

namespace {

constexpr std::string_view Banner = "{ This Unit was build with Vintrel322.EXE ";
constexpr std::string_view WindowsTypesOpening = "{ From the Windows unit: ";
constexpr std::string_view Closing = " }";

bool IsIdentChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier a declaration line declares: one blank, the name, blanks,
// then "=" or ":"; empty for a field, an "end;", a comment or a directive.
std::string DeclaredName(std::string_view line)
{
    // A second blank ends the test here, which is what keeps a record's fields from passing as
    // declarations.
    if (line.size() < 2 || line[0] != ' ' || !IsIdentChar(line[1]))
        return {};
    std::size_t end = 1;
    while (end < line.size() && IsIdentChar(line[end]))
        ++end;
    const std::string_view name = line.substr(1, end - 1);
    const std::size_t next = line.find_first_not_of(' ', end);
    if (next == std::string_view::npos || (line[next] != '=' && line[next] != ':') || !IsIdentifierSyntax(name) ||
        IsReservedWord(name))
        return {};
    return std::string(name);
}

bool IsCommentLine(std::string_view line)
{
    // A directive such as " {$ELSE}" is no comment here, so it never opens a new declaration.
    return (line.starts_with(" {") && !line.starts_with(" {$")) || IsDocCommentLine(line, " ");
}

// A record's field line ("  name: type;"): the field's name.
std::string_view FieldNameOf(std::string_view line)
{
    if (line.size() < 3 || !line.starts_with("  ") || !IsIdentChar(line[2]))
        return {};
    std::size_t end = 2;
    while (end < line.size() && IsIdentChar(line[end]))
        ++end;
    // At the line's end the compared part is empty and differs from ":", so a bare word gives no
    // name.
    return line.compare(end, 1, ":") == 0 ? line.substr(2, end - 2) : std::string_view();
}

// The documentation the generator wrote before the declaration and before
// its fields, out of its lines.
void TakeDocs(PascalDeclaration& declaration)
{
    std::vector<std::string> lines;
    std::vector<std::string_view> doc;
    for (const std::string& line : declaration.lines) {
        // Lines documenting the declaration itself count only before its first kept line; field
        // documentation is taken wherever it stands.
        const bool own = lines.empty() && IsDocCommentLine(line, " ");
        if (own || IsDocCommentLine(line, "  ")) {
            doc.push_back(line);
            continue;
        }
        // The first block above the first kept line documents the declaration. Any later block is
        // filed under the field named on the line right below it, with an empty name when that
        // line is no field.
        if (!doc.empty() && lines.empty() && declaration.doc.empty()) {
            declaration.doc = DocOfCommentLines(doc, " ");
            doc.clear();
        } else if (!doc.empty()) {
            declaration.fieldDocs.emplace_back(FieldNameOf(line), DocOfCommentLines(doc, "  "));
            doc.clear();
        }
        lines.push_back(line);
    }
    declaration.lines = std::move(lines);
}

// " NAME: TYPE = TYPE(VALUE);" back into its parts.
std::optional<PointerConstant> TypedPointerConstant(std::string_view line)
{
    const std::size_t colon = line.find(": ");
    const std::size_t equals = line.find(" = ");
    if (!line.starts_with(' ') || colon == std::string_view::npos || equals == std::string_view::npos ||
        equals < colon || !line.ends_with(");"))
        return std::nullopt;
    // In " P: PFoo = PFoo(5);" the colon is at 2 and " = " at 8, which gives the name "P" and the
    // type "PFoo".
    PointerConstant constant{std::string(line.substr(1, colon - 1)),
                             std::string(line.substr(colon + 2, equals - colon - 2)), {}};
    const std::string_view cast = line.substr(equals + 3);
    if (!cast.starts_with(constant.type + "("))
        return std::nullopt;
    // The 3 stands for "(" and ");": from "PFoo(5);", 8 characters long, 8 - 4 - 3 leaves the one
    // character "5".
    constant.value = cast.substr(constant.type.size() + 1, cast.size() - constant.type.size() - 3);
    return constant;
}

}  // namespace

std::vector<PointerConstant> PointerConstantsOf(const std::vector<std::string>& sectionLines)
{
    // "Const", "{$IFDEF FPC}", N typed lines, "{$ELSE}", N plain lines, "{$ENDIF}", "".
    const std::size_t count = sectionLines.size() >= 6 ? (sectionLines.size() - 5) / 2 : 0;
    // With 9 lines `count` is 2: typed lines at 2 and 3, "{$ELSE}" at 4, plain lines at 5 and 6,
    // "{$ENDIF}" at 7. The size is compared first, which turns away even sizes and keeps the
    // indexes below in range.
    if (count == 0 || sectionLines.size() != 2 * count + 5 || sectionLines[1] != " {$IFDEF FPC}" ||
        sectionLines[count + 2] != " {$ELSE}" || sectionLines[2 * count + 3] != " {$ENDIF}")
        return {};
    std::vector<PointerConstant> constants;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<PointerConstant> constant = TypedPointerConstant(sectionLines[2 + i]);
        // Both branches must agree on name and value; a single mismatch gives up the whole
        // section, not just that constant.
        if (!constant || sectionLines[count + 3 + i] != " " + constant->name + " = " + constant->value + ";")
            return {};
        constants.push_back(std::move(*constant));
    }
    return constants;
}

bool WrittenByVintrel(std::string_view commentsBeforeUnit)
{
    return commentsBeforeUnit.find(Banner) != std::string_view::npos;
}

std::vector<std::string> WindowsTypesIn(std::string_view comments)
{
    // Comments gathered by the tokenizer may end with line ends, which would hide the last line.
    while (!comments.empty() && (comments.back() == '\r' || comments.back() == '\n'))
        comments.remove_suffix(1);
    const std::size_t lineStart = comments.find_last_of("\r\n");
    const std::string_view line = lineStart == std::string_view::npos ? comments : comments.substr(lineStart + 1);
    if (!line.starts_with(WindowsTypesOpening) || !line.ends_with(Closing))
        return {};
    std::string_view list = line.substr(WindowsTypesOpening.size());
    list.remove_suffix(Closing.size());
    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        const std::size_t comma = list.find(", ", from);
        // For "A, B" the comma is at 1, so "A" is taken and the search goes on from 3. With no
        // comma left, substr cuts the oversized length down to the rest, "B".
        names.emplace_back(list.substr(from, comma - from));
        if (comma == std::string_view::npos)
            return names;
        from = comma + 2;
    }
}

std::vector<std::string> NamesDeclaredIn(const std::vector<std::string>& sectionLines)
{
    if (sectionLines.empty())
        return {};
    // The first line may go on after the keyword ("const A = 1;").
    std::vector<std::string> lines = sectionLines;
    const std::string_view first = Trimmed(lines.front());
    const std::size_t word = first.find_first_of(" \t");
    // Keeps the blank before the rest, so "const A = 1;" becomes " A = 1;". The new string is
    // built before the assignment, while `first` still points into the old one.
    lines.front() = word == std::string_view::npos ? std::string() : std::string(first.substr(word));
    std::vector<std::string> names;
    for (const std::string& line : IndentedAsWritten(lines)) {
        if (std::string name = DeclaredName(line); !name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<PascalDeclaration> DeclarationsOf(const std::vector<std::string>& sectionLines)
{
    std::vector<PascalDeclaration> declarations;
    bool commentWaits = false;  // the last declaration holds only comments so far
    // Leaves out the keyword line and the closing empty line; written as `i + 1` so that an empty
    // section cannot wrap around below zero.
    for (std::size_t i = 1; i + 1 < sectionLines.size(); ++i) {
        const std::string& line = sectionLines[i];
        std::string name = DeclaredName(line);
        if (!name.empty()) {
            // When comments wait, the name goes to the declaration they opened, which keeps them
            // together.
            if (!commentWaits)
                declarations.emplace_back();
            declarations.back().name = std::move(name);
            commentWaits = false;
        } else if (IsCommentLine(line) && !commentWaits) {
            declarations.emplace_back();
            commentWaits = true;
        } else if (declarations.empty()) {
            // Lines before any name or comment still need a place, so they get a nameless
            // declaration.
            declarations.emplace_back();
        }
        declarations.back().lines.push_back(line);
    }
    // Done last, because a declaration's lines are complete only when the next one has begun or
    // the section has ended.
    for (PascalDeclaration& declaration : declarations)
        TakeDocs(declaration);
    return declarations;
}

}  // namespace vintrel
