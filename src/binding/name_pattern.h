#pragma once

#include <string_view>

namespace vintrel {

// Whether an export name matches a pattern of a binding's allow or block
// list: "*" stands for any run of bytes, "?" for any one byte, every other
// byte for itself, case included (export names are case-sensitive).
bool MatchesNamePattern(std::string_view name, std::string_view pattern);

}  // namespace vintrel
