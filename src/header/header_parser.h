#pragma once

#include <string>
#include <vector>

#include "header/declared_function.h"

namespace vintrel {

// Folders to search and macros to define, as a compiler takes them
// ("-I DIR", "-D NAME[=VALUE]").
struct HeaderOptions {
    std::vector<std::string> includeDirs;
    std::vector<std::string> defines;
};

struct ParsedHeader {
    // Every function declared with external linkage, in the order of first
    // declaration, each name once.
    std::vector<DeclaredFunction> functions;
    // The compiler's errors, as "FILE:LINE:COLUMN: message".
    std::vector<std::string> errors;
};

// Parses the header as C for 32-bit x86 Windows (i686-w64-mingw32), where the
// calling conventions still differ, against mingw-w64's Windows headers.
// Throws vintrel::Exception when the header cannot be parsed at all (a file
// not found, a fatal error).
ParsedHeader ParseHeader(const std::string& path, const HeaderOptions& options);

}  // namespace vintrel
