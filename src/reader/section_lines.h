#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

// Lines of a Const or Type section that Vintrel wrote, as a user may have
// edited them, brought back to the lines the generator writes: empty lines
// dropped; a line broken inside brackets (by the unit writer, or by hand)
// joined with one blank where it was broken; every line indented as the
// generator indents it (a declaration by one blank, a record's fields by
// two, its variants by three, the machines' branches by none).
std::vector<std::string> IndentedAsWritten(const std::vector<std::string>& lines);

// The section whose first line is its keyword: that line in any letter case
// and with any blanks around it becomes `keyword`, the lines below it are
// IndentedAsWritten, and one empty line ends it, as the generator ends a
// section. None when the first line holds more than the keyword.
std::optional<std::vector<std::string>> WrittenSectionLines(std::string_view keyword,
                                                            const std::vector<std::string>& lines);

// The line without the blanks and tabs around it.
std::string_view Trimmed(std::string_view line);

}  // namespace vintrel
