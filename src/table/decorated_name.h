#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintrel {

// How an exported name spells the C name it exports on 32-bit x86.
enum class Decoration {
    None,     // f
    StdCall,  // _f@N or f@N
    FastCall, // @f@N
    Cdecl,    // _f
};

struct DecoratedName {
    std::string cName;
    Decoration decoration = Decoration::None;
    unsigned bytes = 0;  // N of @N
};

// The stdcall or fastcall reading of a name ending in "@N"; empty for
// any other name.
std::optional<DecoratedName> ReadStdCallOrFastCall(std::string_view exportName);

}  // namespace vintrel
