/*
 * Writes documentation lines as source comments, plain or as Delphi XML, and reads such comments
 * back. For XML, ParseDoxygen sorts the lines into summary, parameters and results, and XmlLines
 * writes them in that order. DocOfCommentLines goes the other way: the first line's mark picks the
 * form, and XmlDocOf turns tags back into commands. Writer and reader must agree on every tag;
 * those of parameters and results are shared constants, but the summary tags are spelled out in
 * both XmlLines and XmlDocOf.
 */
#include "table/doc_comment.h"

namespace vintrel {

namespace {

constexpr std::string_view PlainMark = "//";
constexpr std::string_view XmlMark = "///";
constexpr std::string_view ParamOpening = "<param name=\"";
constexpr std::string_view ParamClosing = "</param>";
constexpr std::string_view ReturnsOpening = "<returns>";
constexpr std::string_view ReturnsClosing = "</returns>";

// A parameter's or the result's text, its first line the one the command
// stands on.
struct Block {
    std::string name;  // empty for the result
    std::vector<std::string> lines;
};

// A doc comment as Delphi's XML documentation sees it.
struct XmlDoc {
    std::vector<std::string> summary;
    std::vector<Block> params;
    std::vector<Block> returns;
};

std::string_view SkipBlanks(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool IsParamCommand(std::string_view command)
{
    // DoxygenCommand reads up to a blank, so a direction in brackets arrives as part of the word,
    // as in "param[in]".
    return command == "param" || command.starts_with("param[");
}

bool IsReturnsCommand(std::string_view command)
{
    return command == "return" || command == "returns" || command == "result";
}

bool IsBriefCommand(std::string_view command)
{
    return command == "brief" || command == "short";
}

void TrimBlankEnds(std::vector<std::string>& lines)
{
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

// "\param[in] name text": the name and the text after it.
Block ParamBlock(std::string_view rest)
{
    rest = SkipBlanks(rest);
    // With no text after the name, nameEnd is the size of rest and the block still gets one empty
    // line, without which AddBlock would write no tags for the parameter.
    const std::size_t nameEnd = std::min(rest.find_first_of(" \t"), rest.size());
    return {std::string(rest.substr(0, nameEnd)), {std::string(SkipBlanks(rest.substr(nameEnd)))}};
}

// Summary lines, then each \param and \return with the lines that follow it
// up to a blank line or the next command.
XmlDoc ParseDoxygen(const DocLines& doc)
{
    XmlDoc parsed;
    // Points into params or returns. A push_back may move that vector's elements, so each push is
    // followed by setting it anew.
    Block* open = nullptr;
    for (const std::string& line : doc) {
        const std::string_view text = SkipBlanks(line);
        const std::string_view command = DoxygenCommand(text);
        // The added 1 covers the backslash or at sign, which DoxygenCommand leaves out of the
        // word.
        const std::string_view rest = text.substr(command.empty() ? 0 : command.size() + 1);
        if (IsParamCommand(command)) {
            parsed.params.push_back(ParamBlock(rest));
            open = &parsed.params.back();
        } else if (IsReturnsCommand(command)) {
            parsed.returns.push_back({{}, {std::string(SkipBlanks(rest))}});
            open = &parsed.returns.back();
        } else if (open != nullptr && !text.empty() && command.empty()) {
            open->lines.push_back(line);
        } else {
            // A blank line or another command ends the block and goes to the summary, as does
            // plain text after it. Such text therefore moves above the parameters in the XML form.
            open = nullptr;
            // A brief command is dropped and its text kept; other commands stay in the line as
            // written.
            parsed.summary.push_back(IsBriefCommand(command) ? std::string(SkipBlanks(rest)) : line);
        }
    }
    TrimBlankEnds(parsed.summary);
    return parsed;
}

// XML's own characters escaped; control characters, which XML 1.0 does not
// allow, as blanks.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (static_cast<unsigned char>(c) < 32 && c != '\t')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view at = text.substr(i);
        const std::pair<std::string_view, char> entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            if (at.starts_with(entity)) {
                out += c;
                // Stops on the entity's last character, as the loop's own step moves past it: a
                // 4-character entity at 0 sets i to 3, and reading goes on at 4. Replaced text is
                // not read again, so an escaped ampersand followed by "lt;" does not become a
                // less-than sign.
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i];
    }
    return out;
}

std::string MarkedLine(std::string_view indent, std::string_view mark, std::string_view text)
{
    std::string line(indent);
    line += mark;
    // An empty text gives the bare mark with no trailing blank; TextOf reads both shapes.
    if (!text.empty())
        line.append(" ").append(text);
    return line;
}

// The opening goes on the first line and the closing on the last, so a single line carries both.
// The opening is written as given: the caller must already have escaped a name inside it.
void AddBlock(std::vector<std::string>& out, std::string_view indent, const std::string& opening,
              std::string_view closing, const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text = (i == 0 ? opening : std::string()) + Escaped(lines[i]);
        if (i + 1 == lines.size())
            text += closing;
        out.push_back(MarkedLine(indent, XmlMark, text));
    }
}

std::vector<std::string> XmlLines(const DocLines& doc, std::string_view indent)
{
    const XmlDoc parsed = ParseDoxygen(doc);
    std::vector<std::string> out;
    if (!parsed.summary.empty()) {
        out.push_back(MarkedLine(indent, XmlMark, "<summary>"));
        for (const std::string& line : parsed.summary)
            out.push_back(MarkedLine(indent, XmlMark, Escaped(line)));
        out.push_back(MarkedLine(indent, XmlMark, "</summary>"));
    }
    for (const Block& param : parsed.params)
        AddBlock(out, indent, std::string(ParamOpening) + Escaped(param.name) + "\">", ParamClosing, param.lines);
    for (const Block& result : parsed.returns)
        AddBlock(out, indent, std::string(ReturnsOpening), ReturnsClosing, result.lines);
    return out;
}

// The text of one written line: without the indentation, the mark and the
// blank after it.
std::string_view TextOf(std::string_view line, std::string_view indent, std::string_view mark)
{
    // The length is cut off without comparing the characters. The minimum matters for a line
    // shorter than indentation and mark, since removing more than a view holds is undefined.
    line.remove_prefix(std::min(line.size(), indent.size() + mark.size()));
    if (line.starts_with(' '))
        line.remove_prefix(1);
    return line;
}

// The XML block back as Doxygen's commands, in the order XmlLines writes them.
DocLines XmlDocOf(const std::vector<std::string_view>& lines, std::string_view indent)
{
    DocLines doc;
    bool inSummary = false;
    // Non-empty while a block runs over several lines; those lines then take the lower path and
    // become documentation lines of their own.
    std::string_view closing;  // of the parameter or result being read
    for (const std::string_view line : lines) {
        std::string_view text = TextOf(line, indent, XmlMark);
        if (text == "<summary>" || text == "</summary>") {
            inSummary = text == "<summary>";
            continue;
        }
        if (closing.empty() && !inSummary) {
            if (text.starts_with(ParamOpening)) {
                text.remove_prefix(ParamOpening.size());
                const std::size_t nameEnd = std::min(text.find("\">"), text.size());
                doc.push_back("\\param " + Unescaped(text.substr(0, nameEnd)));
                // Skips the quote and angle bracket after the name. If they are absent, nameEnd is
                // the text's size and the minimum leaves an empty text.
                text.remove_prefix(std::min(text.size(), nameEnd + 2));
                closing = ParamClosing;
            } else if (text.starts_with(ReturnsOpening)) {
                text.remove_prefix(ReturnsOpening.size());
                doc.push_back("\\return");
                closing = ReturnsClosing;
            }
            // Handles a block closed on its opening line. Outside any block closing is empty,
            // which every text ends with, so nothing is removed.
            if (text.ends_with(closing)) {
                text.remove_suffix(closing.size());
                closing = {};
            }
            // A hand-edited line outside every tag starts the documentation
            // where nothing came before it.
            if (!text.empty() && doc.empty())
                doc.push_back(Unescaped(text));
            else if (!text.empty())
                doc.back() += " " + Unescaped(text);
            continue;
        }
        if (!closing.empty() && text.ends_with(closing)) {
            text.remove_suffix(closing.size());
            closing = {};
        }
        doc.push_back(Unescaped(text));
    }
    return doc;
}

}  // namespace

std::string_view DoxygenCommand(std::string_view line)
{
    // A lone backslash or at sign is no command, and one followed by a blank gives an empty word,
    // which callers treat the same way.
    if (line.size() < 2 || (line[0] != '\\' && line[0] != '@'))
        return {};
    std::size_t end = 1;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
        ++end;
    return line.substr(1, end - 1);
}

std::vector<std::string> DocCommentLines(const DocLines& doc, DocForm form, std::string_view indent)
{
    if (doc.empty() || form == DocForm::None)
        return {};
    if (form == DocForm::Xml)
        return XmlLines(doc, indent);
    std::vector<std::string> out;
    out.reserve(doc.size());
    for (const std::string& line : doc)
        out.push_back(MarkedLine(indent, PlainMark, line));
    return out;
}

bool IsDocCommentLine(std::string_view line, std::string_view indent)
{
    // The indentation is tested first because substr throws when its start lies past the line's
    // end. The XML mark begins with the plain one, so this accepts lines of both forms.
    return line.starts_with(indent) && line.substr(indent.size()).starts_with(PlainMark);
}

DocLines DocOfCommentLines(const std::vector<std::string_view>& lines, std::string_view indent)
{
    // Each line must begin with the indentation, as IsDocCommentLine checks; substr throws on a
    // shorter first line. That line alone decides the form for all of them.
    if (!lines.empty() && lines.front().substr(indent.size()).starts_with(XmlMark))
        return XmlDocOf(lines, indent);
    DocLines doc;
    for (const std::string_view line : lines)
        doc.emplace_back(TextOf(line, indent, PlainMark));
    return doc;
}

std::optional<DocForm> DocFormNamed(std::string_view name)
{
    if (name.empty() || name == "plain")
        return DocForm::Plain;
    if (name == "xml")
        return DocForm::Xml;
    if (name == "none")
        return DocForm::None;
    // An unknown name gives no value, which differs from DocForm::None, the valid choice of
    // writing no comment.
    return std::nullopt;
}

}  // namespace vintrel
