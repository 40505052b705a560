#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

// The header's documentation of a declaration: its comment's lines without
// the comment's marks and the indentation they share; empty when it has none.
using DocLines = std::vector<std::string>;

// How a unit writes the header's documentation: as plain "//" comments, as
// Delphi's XML documentation ("///" with <summary>, <param>, <returns>), or
// not at all.
enum class DocForm { Plain, Xml, None };

// The form a name gives, as the command line and the binding file spell it:
// "plain" (or nothing), "xml" or "none"; nullopt for any other.
std::optional<DocForm> DocFormNamed(std::string_view name);

// The comment lines of `doc` for a declaration indented by `indent`, in
// `form`. Line comments, so no text of a header can end one early. Read
// takes them back with DocOfCommentLines.
std::vector<std::string> DocCommentLines(const DocLines& doc, DocForm form, std::string_view indent);

// Whether `line` is one of those lines for a declaration indented by `indent`.
bool IsDocCommentLine(std::string_view line, std::string_view indent);

// The documentation that DocCommentLines wrote as `lines` (each a doc
// comment line, indented by `indent`). An XML block comes back in the order
// it is written (summary, parameters, result), so it writes the same again.
DocLines DocOfCommentLines(const std::vector<std::string_view>& lines, std::string_view indent);

// The Doxygen command that starts a line ("\param", "@return", ...), without
// its "\" or "@"; empty when the line starts with none.
std::string_view DoxygenCommand(std::string_view line);

}  // namespace vintrel
