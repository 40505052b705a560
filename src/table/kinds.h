#pragma once

#include <string_view>

namespace vintrel {

// The texts of a row's kind cell. Kinds are always compared byte for byte,
// case included: "function" is no kind.
inline constexpr std::string_view KindFunction = "Function";
inline constexpr std::string_view KindProcedure = "Procedure";
inline constexpr std::string_view KindComment = "Comment";
inline constexpr std::string_view KindIgnore = "(Ignore)";

inline bool IsRoutineKind(std::string_view kind)
{
    return kind == KindFunction || kind == KindProcedure;
}

}  // namespace vintrel
