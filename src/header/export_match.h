#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "table/decorated_name.h"

namespace vintrel {

// The declared C name an exported name stands for: the name itself, else,
// with `decoratedNames` (32-bit x86 DLLs), what its decoration says.
// `isDeclared(name)` tells which C names the header declares.
template <typename IsDeclared>
std::optional<DecoratedName> MatchExport(std::string_view exportName, bool decoratedNames, IsDeclared isDeclared);

template <typename IsDeclared>
std::optional<DecoratedName> MatchExport(std::string_view exportName, bool decoratedNames, IsDeclared isDeclared)
{
    if (isDeclared(exportName))
        return DecoratedName{std::string(exportName), Decoration::None, 0};
    if (!decoratedNames)
        return std::nullopt;
    if (auto decorated = ReadStdCallOrFastCall(exportName)) {
        if (isDeclared(decorated->cName))
            return decorated;
        if (decorated->decoration == Decoration::StdCall && decorated->cName.size() > 1 && decorated->cName[0] == '_') {
            decorated->cName.erase(0, 1);
            if (isDeclared(decorated->cName))
                return decorated;
        }
        return std::nullopt;
    }
    if (exportName.size() > 1 && exportName[0] == '_' && isDeclared(exportName.substr(1)))
        return DecoratedName{std::string(exportName.substr(1)), Decoration::Cdecl, 0};
    return std::nullopt;
}

}  // namespace vintrel
