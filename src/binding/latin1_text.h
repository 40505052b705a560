#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// Names and parameter texts are bytes (Latin-1) inside Vintrel and UTF-8 in a
// TOML file: these convert at that boundary, so every byte 0 to 255 round-trips.
std::string Latin1ToUtf8(std::string_view latin1);
// False on text that is no valid UTF-8 or holds a character past U+00FF.
bool Utf8ToLatin1(std::string_view utf8, std::string& latin1);

}  // namespace vintrel
