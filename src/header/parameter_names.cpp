#include "header/parameter_names.h"

#include <string_view>

#include "naming/pascal_words.h"
#include "table/latin1_case.h"

namespace vintrel {

std::vector<std::string> PascalParameterNames(const std::vector<std::string>& headerNames,
                                              const std::vector<std::string>& typeNames,
                                              const std::string& routineName)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < headerNames.size(); ++i)
        names.push_back(headerNames[i].empty() ? "A" + std::to_string(i + 1) : headerNames[i]);

    // Earlier parameters keep their names; a later one gives way. Beside the
    // reserved words, a parameter may not be named Result or as a modifier
    // that may start a parameter.
    std::unordered_set<std::string> taken = {"RESULT", "OUT", "CONSTREF"};
    for (const std::string& type : typeNames)
        taken.insert(UpperAscii(type));
    taken.insert(UpperAscii(routineName));
    for (std::string& name : names)
        name = ClaimFreeName(std::move(name), taken);
    return names;
}

}  // namespace vintrel
