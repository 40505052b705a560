#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// Folds a text to upper case for case-blind comparison: a to z and the
// Latin-1 letters à to þ (not ÷) become their capitals, every other byte stays.
std::string FoldCase(std::string_view text);

}  // namespace vintrel
