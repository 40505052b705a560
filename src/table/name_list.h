#pragma once

#include <string>
#include <vector>

namespace vintrel {

// A list of names as a report line tells it: the count, then the first five
// ("7: a, b, c, d, e, ..."); "0" for none.
std::string CountAndFirstNames(const std::vector<std::string>& names);

}  // namespace vintrel
