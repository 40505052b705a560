#include "header/parameter_names.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace vintrel {

namespace {

// Free Pascal's and Delphi's reserved words, and Result, which a function's
// parameter may not be named either.
constexpr std::string_view ReservedWords[] = {
    "absolute", "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor",
    "destructor", "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file",
    "finalization", "finally", "for", "function", "goto", "if", "implementation", "in", "inherited",
    "initialization", "inline", "interface", "is", "label", "library", "mod", "nil", "not", "object",
    "of", "on", "operator", "or", "out", "packed", "procedure", "program", "property", "raise",
    "record", "repeat", "resourcestring", "result", "self", "set", "shl", "shr", "string", "then",
    "threadvar", "to", "try", "type", "unit", "until", "uses", "var", "while", "with", "xor",
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

}  // namespace

std::vector<std::string> PascalParameterNames(const std::vector<std::string>& headerNames,
                                              const std::vector<std::string>& typeNames,
                                              const std::string& routineName)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < headerNames.size(); ++i)
        names.push_back(headerNames[i].empty() ? "A" + std::to_string(i + 1) : headerNames[i]);

    // Earlier parameters keep their names; a later one gives way.
    std::set<std::string> taken(std::begin(ReservedWords), std::end(ReservedWords));
    for (const std::string& type : typeNames)
        taken.insert(Lower(type));
    taken.insert(Lower(routineName));
    for (std::string& name : names) {
        while (taken.count(Lower(name)) != 0)
            name.push_back('_');
        taken.insert(Lower(name));
    }
    return names;
}

}  // namespace vintrel
