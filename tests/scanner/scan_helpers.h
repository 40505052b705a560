#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scanner/dll_scanner.h"
#include "support/pe_builder.h"

namespace vintrel::test {

// What a scanner lists, in a form that GoogleTest compares and prints.
using Listing = std::vector<std::pair<std::string, std::uint16_t>>;

Listing ScanFile(const std::string& path);
// The message of the failure that scanning `path` raises, or "no failure".
std::string ScanFailure(const std::string& path, ExportTables tables = ExportTables::Names);

// The same for bytes in memory, through the scanner's in-memory constructor.
Listing ScanBytes(const std::string& bytes);
std::string ScanBytesFailure(const std::string& bytes, ExportTables tables = ExportTables::Names);

// The same for an image written to a fresh temporary file.
Listing ScanImage(const PeImage& image);
std::string ScanImageFailure(const PeImage& image, ExportTables tables = ExportTables::Names);

// The section the built-image tests start from: raw data at 0x200 for VA
// 0x3000, the export directory 0x48 bytes into it, so file positions and RVAs
// differ and the directory is not at the section's start. Base 5, and indexes
// out of name order, so that neither the Base nor a position passes for an index.
PeSection StandardSection();
Listing StandardListing();
PeImage StandardImage(PeFormat format = PeFormat::Pe32);

// The RVA that the standard image's section gives to file position `pos`.
std::uint32_t StandardRvaOf(const PeImage& image, std::size_t pos);

// How many open file descriptors and memory mappings of this process refer to `path`.
int OpenReferences(const std::string& path);
// How many file descriptors this process has open.
int OpenDescriptorCount();

}  // namespace vintrel::test
