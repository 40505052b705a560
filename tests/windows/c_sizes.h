#pragma once

#include <string>
#include <vector>

#include "support/run_process.h"

namespace vintrel::test {

// The sizeof of each C type in `types` as the mingw-w64 `gcc` gives it after
// `includes` (the lines of #include), read from its assembly of an array of
// them; `includeDir` is searched for quoted includes. Empty when gcc fails.
std::vector<std::string> GccSizes(const std::string& gcc, const TempDir& dir, const std::string& includes,
                                  const std::vector<std::string>& types, const std::string& includeDir = {});

// A program that uses `uses` (empty for none) and fails to compile where
// SizeOf(pascalNames[i]) is not sizes[i], with an error naming both.
std::string SizeCheckProgram(const std::string& uses, const std::vector<std::string>& pascalNames,
                             const std::vector<std::string>& sizes);

}  // namespace vintrel::test
