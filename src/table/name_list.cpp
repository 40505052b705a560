#include "table/name_list.h"

namespace vintrel {

namespace {

// Long lists show their count and this many names.
constexpr std::size_t FirstNames = 5;

}  // namespace

std::string CountAndFirstNames(const std::vector<std::string>& names)
{
    std::string text = std::to_string(names.size());
    for (std::size_t i = 0; i < names.size() && i < FirstNames; ++i)
        text += (i == 0 ? ": " : ", ") + names[i];
    if (names.size() > FirstNames)
        text += ", ...";
    return text;
}

}  // namespace vintrel
