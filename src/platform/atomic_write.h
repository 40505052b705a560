#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// Replaces the file at `path` with `bytes` so that a failure leaves an
// existing file as it was: a temporary file beside it is written, flushed to
// the disk and renamed over it (MoveFileEx on Windows). A file the user may
// not write is refused. On POSIX systems a symbolic link is followed and stays
// a link, the replacement takes the old file's permission bits and owner where
// the system allows, and a device is written directly. Only a file that does
// not exist yet is written in place, when its folder takes no temporary file.
// No temporary file stays behind. Throws vintrel::Exception naming `path` and
// the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vintrel
