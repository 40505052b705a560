#pragma once

#include <cstdint>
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

// Parses the header as C for the Windows of a DLL whose file header names
// `machine` (see TargetOfMachine), against mingw-w64's Windows headers.
// Throws vintrel::Exception when the header cannot be parsed at all (a file
// not found, a fatal error).
ParsedHeader ParseHeader(const std::string& path, std::uint16_t machine, const HeaderOptions& options);

}  // namespace vintrel
