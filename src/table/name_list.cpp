/*
 * Puts a list of names into one line of text, cut short after a fixed number of names.
 */
#include "table/name_list.h"

namespace vintrel {

namespace {

// Long lists show their count and this many names.
constexpr std::size_t Shown = 5;

}  // namespace

std::string FirstNames(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    // Seven names give 7 - 5 = 2 more, five give no tail; the test also keeps the unsigned
    // subtraction from wrapping.
    if (names.size() > Shown)
        text += " and " + std::to_string(names.size() - Shown) + " more";
    return text;
}

std::string CountAndFirstNames(const std::vector<std::string>& names)
{
    const std::string text = std::to_string(names.size());
    return names.empty() ? text : text + ": " + FirstNames(names);
}

}  // namespace vintrel
