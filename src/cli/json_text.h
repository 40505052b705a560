#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/chunked_output.h"

namespace vintrel::cli {

// The pieces of the JSON documents that `exports --json` and `table --json`
// write. Names and cells are bytes; each byte is written as the Unicode
// character of the same number (Latin-1), so any name survives the round trip.

// `bytes` as a JSON string: UTF-8, with quote, backslash and the bytes below
// 0x20 escaped.
void AppendJsonString(ChunkedOutput& out, std::string_view bytes);

// The document's opening up to the "[" of its array named `arrayName`:
// {"file":...,"machine":...,"base":...,"<arrayName>":[
void AppendJsonHead(ChunkedOutput& out, std::string_view fileName, std::uint16_t machine, std::uint32_t base,
                    std::string_view arrayName);
// What goes before the `index`-th element of the array.
void AppendJsonSeparator(ChunkedOutput& out, std::size_t index);
void AppendJsonTail(ChunkedOutput& out);

// The file header's Machine field as a word ("i386", "amd64", "arm64", ...),
// or its hexadecimal value ("0x01C2") when the machine is none of those.
std::string MachineName(std::uint16_t machine);

}  // namespace vintrel::cli
