#pragma once

#include <string>
#include <vector>

namespace vintrel::cli {

// Each command takes the words after its name and gives the exit code.
// Failures are thrown (vintrel::Exception, UsageError) and reported by main.
int RunExports(const std::vector<std::string>& args);
int RunTable(const std::vector<std::string>& args);
int RunUnit(const std::vector<std::string>& args);
int RunBuild(const std::vector<std::string>& args);
int RunDiff(const std::vector<std::string>& args);

}  // namespace vintrel::cli
