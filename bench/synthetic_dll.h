#pragma once

// Export-heavy DLL images for the benchmarks, made with the tests' PE builder.

#include <cstddef>
#include <string>
#include <vector>

#include "support/pe_builder.h"

namespace vintrel::bench {

// `count` distinct names of 8 to 40 characters in the styles real DLLs use
// (CamelCase with A/W suffixes, snake_case with a library prefix, C++
// mangled), sorted as a loader's binary search wants them. Always the same
// names for the same count.
std::vector<std::string> SyntheticNames(std::size_t count);

// A DLL exporting `names` with a complete export directory (address table
// into a code section, DLL name), so that every peer parser accepts it.
test::PeImage SyntheticDll(const std::vector<std::string>& names, test::PeFormat format);

// The file name the benchmarks use for a synthetic DLL, e.g. "names65535-x64.dll".
std::string SyntheticDllFileName(std::size_t count, test::PeFormat format);

}  // namespace vintrel::bench
