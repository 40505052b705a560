#pragma once

#include <clang-c/Index.h>

#include <string>
#include <vector>

namespace vintrel {

struct MacroToken {
    CXTokenKind kind;
    std::string text;
};

// A macro as the preprocessor keeps it: its parameters, if it is
// function-like, and the tokens of its body.
struct MacroDefinition {
    std::string name;
    std::vector<std::string> parameters;
    bool variadic = false;  // takes "..."
    std::vector<MacroToken> body;
};

// The macro that `cursor` (a macro definition) defines, read from its tokens:
// name ["(" parameters ")"] body.
MacroDefinition ReadMacro(CXTranslationUnit unit, CXCursor cursor);

}  // namespace vintrel
