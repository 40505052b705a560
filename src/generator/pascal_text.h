#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// `text` as a Pascal string constant: in single quotes with quotes doubled;
// control characters, "," and ";" as #N between quoted runs, so that no
// line break of AddLine can fall inside the quotes. "" gives ''.
std::string PascalString(std::string_view text);

// `text` in braces. A "}" in it is written as a comment of its own, (*}*),
// between brace comments, so the comment ends where the text does.
std::string PascalComment(std::string_view text);

}  // namespace vintrel
