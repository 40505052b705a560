#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintrel {

// The export name in the "{ Exported as NAME }" line that ends `comments`
// (the comments before a heading, as SourceTokenizer::Comments gives them),
// undoing what the unit writer did to it: a "}" written as "}(*}*){" and
// long lines broken with a line end and a blank. Nothing when the last line
// of the comments is no such line.
std::optional<std::string> ExportedNameIn(std::string_view comments);

}  // namespace vintrel
