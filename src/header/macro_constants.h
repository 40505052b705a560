#pragma once

#include <clang-c/Index.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "header/binding_types.h"

namespace vintrel {

struct MacroValues {
    std::vector<PascalDeclaration> constants;
    std::vector<std::string> withoutValue;  // macros that give no integer, real or string constant
};

// Each macro's value as Pascal text, by the macro's name.
using MacroValueTexts = std::unordered_map<std::string, std::string>;

// The text to append to the header so the parse gives each macro defined at
// its end to a variable of its own type: the compiler then evaluates the
// macros as it would after the header, in the same parse. Names not defined
// there are skipped, so a guess may hold more than the header defines.
std::string MacroSnippet(const std::vector<std::string>& macroNames);

// The values the snippet's variables were given in `unit`.
MacroValueTexts FindMacroValues(CXTranslationUnit unit);

// The same for macros the snippet in the header's parse missed: a second
// parse of a snippet that includes the header.
MacroValueTexts EvaluateMacrosApart(CXIndex index, const std::string& headerPath,
                                    const std::vector<std::string>& compilerArgs,
                                    const std::vector<std::string>& macroNames);

// The macros with a value as Pascal constants, in the order of `macroNames`,
// the others listed without value. Names are claimed from `types`.
MacroValues NameMacroValues(const std::vector<std::string>& macroNames, const MacroValueTexts& values,
                            BindingTypes& types);

}  // namespace vintrel
