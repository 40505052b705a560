#pragma once

#include <clang-c/Index.h>

#include <string>

namespace vintrel {

// A C type as a type of Free Pascal's and Delphi's System unit, or the reason
// it has none.
struct PascalType {
    std::string name;
    std::string problem;
};

// Windows' typedef names first, then the canonical C type with Windows'
// sizes. The void type gives the empty name (a procedure's result).
PascalType MapCType(CXType type);

}  // namespace vintrel
