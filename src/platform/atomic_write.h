#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// Replaces the file at `path` with `bytes`: a temporary file in the same
// folder is written, flushed and renamed over `path`, so a failed write leaves
// an existing file untouched. Where no temporary file can be made in that
// folder, the file is written in place. Throws vintrel::Exception.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vintrel
