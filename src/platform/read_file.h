#pragma once

#include <string>

namespace vintrel {

// The whole content of a small text file (a declarations list).
// Throws vintrel::Exception naming the file and the reason.
std::string ReadWholeFile(const std::string& path);

}  // namespace vintrel
