#pragma once

#include <string>
#include <vector>

namespace vintrel {

// The Pascal names of a routine's parameters: the header's names, "A1",
// "A2", ... for unnamed ones. A name that is a reserved word or equals (case
// ignored) an earlier parameter's, a name in `typeNames` (types, and what a
// macro's body names besides its parameters) or `routineName`
// gets trailing "_" until it is unique.
std::vector<std::string> PascalParameterNames(const std::vector<std::string>& headerNames,
                                              const std::vector<std::string>& typeNames,
                                              const std::string& routineName);

}  // namespace vintrel
