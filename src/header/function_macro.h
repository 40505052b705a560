#pragma once

#include <clang-c/Index.h>

#include <string>
#include <vector>

namespace vintrel {

struct MacroToken {
    CXTokenKind kind;
    std::string text;
};

// A function-like macro as the preprocessor keeps it: its parameters and the
// tokens of its body.
struct FunctionMacro {
    std::string name;
    std::vector<std::string> parameters;
    bool variadic = false;  // takes "..."
    std::vector<MacroToken> body;
};

// The macro that `cursor` (a function-like macro definition) defines, read
// from its tokens: name "(" parameters ")" body.
FunctionMacro ReadFunctionMacro(CXTranslationUnit unit, CXCursor cursor);

}  // namespace vintrel
