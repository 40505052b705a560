#pragma once

#include <clang-c/Index.h>

#include <string>

namespace vintrel {

// Takes libclang's string and frees it.
inline std::string TakeText(CXString text)
{
    const char* bytes = clang_getCString(text);
    std::string copy = bytes != nullptr ? bytes : "";
    clang_disposeString(text);
    return copy;
}

}  // namespace vintrel
