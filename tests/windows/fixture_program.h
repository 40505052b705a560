#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/windows_toolchain.h"

namespace vintrel::test {

// Copies the program `program` of tests/windows/fixtures and the DLLs
// (paths; each keeps its file name) into `folder`, beside the units the test
// wrote there, compiles it for `target` and runs it under that machine's
// Wine. A program that does not compile comes back as the compiler's result:
// its exit code is not 0 and its messages are in `out` and `err`.
ProcessResult RunFixtureProgram(WindowsTarget target, const std::string& folder, const std::string& program,
                                const std::vector<std::string>& dlls);

// The name of a test instance for `target`: those named Win32Wine run under
// the 32-bit Wine and carry its label (see tests/windows/CMakeLists.txt).
std::string WineTestName(const testing::TestParamInfo<WindowsTarget>& info);

}  // namespace vintrel::test
