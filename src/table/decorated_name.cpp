/*
 * Splits an export name ending in "@N" at its last at sign into name, decoration and byte count.
 */
#include "table/decorated_name.h"

#include <charconv>

namespace vintrel {

std::optional<DecoratedName> ReadStdCallOrFastCall(std::string_view exportName)
{
    const std::size_t at = exportName.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == exportName.size())
        return std::nullopt;
    unsigned bytes = 0;
    const char* digits = exportName.data() + at + 1;
    const char* end = exportName.data() + exportName.size();
    const auto [stop, error] = std::from_chars(digits, end, bytes);
    // Digits must reach the end: "f@8x" is refused, as is a number too large for unsigned.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    const bool fastCall = exportName[0] == '@';
    std::string_view name = exportName.substr(fastCall ? 1 : 0, at - (fastCall ? 1 : 0));
    if (name.empty())
        return std::nullopt;
    // Just a leading at sign is dropped: "@f@12" gives "f", while "_f@8" gives "_f".
    return DecoratedName{std::string(name), fastCall ? Decoration::FastCall : Decoration::StdCall, bytes};
}

}  // namespace vintrel
