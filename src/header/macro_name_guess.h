#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace vintrel {

// The object-like macros with a body that the header and the headers it
// includes from the user's folders may define, read from their text before
// the parse. Conditionals are not followed, so the set may hold names the
// parse never defines; a macro it misses is evaluated apart (see
// ParseHeader).
struct MacroNameGuess {
    std::unordered_set<std::string> names;
    std::vector<std::string> inOrder;  // the same names, as first seen
};

// `includeDirs`: the user's folders, searched for "..." after the including
// file's own folder and for <...>; what only the system's folders hold is
// not read.
MacroNameGuess GuessMacroNames(const std::string& headerPath, const std::vector<std::string>& includeDirs);

}  // namespace vintrel
