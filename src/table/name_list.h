#pragma once

#include <string>
#include <vector>

namespace vintrel {

// The first five names of a list as a report line tells them, the rest
// counted ("a, b, c, d, e and 2 more"): a line that ends in "..." would end
// in "...." with its full stop.
std::string FirstNames(const std::vector<std::string>& names);

// A list of names with its count first ("7: a, b, c, d, e and 2 more"); "0"
// for none.
std::string CountAndFirstNames(const std::vector<std::string>& names);

}  // namespace vintrel
