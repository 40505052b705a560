#pragma once

#include <cstdint>

namespace vintrel {

// The Windows that a header is parsed for: the open DLL's.
struct HeaderTarget {
    const char* triple;          // clang's -target
    const char* windowsHeaders;  // mingw-w64's include folder for it
    // Exports may spell a C name with the 32-bit x86 decorations (_f, f@N,
    // @f@N); elsewhere _f and f are two different names.
    bool decoratedNames;
    unsigned pointerBytes;
};

// By the DLL's file header Machine field: 64-bit x86 or ARM, else 32-bit
// x86 as for a table opened from no DLL.
HeaderTarget TargetOfMachine(std::uint16_t machine);

}  // namespace vintrel
