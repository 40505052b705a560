#pragma once

// A builder of PE images in memory, for the tests, fuzz seeds and benchmarks
// that need images no toolchain makes: odd section tables, signed and huge
// RVAs, damaged or truncated structures, or hundreds of thousands of names.
//
// An image has an MS-DOS header, the PE signature and file header, a PE32 or
// PE32+ optional header with its sixteen data directories, a section table
// and each section's raw data. A section may carry an export directory, which
// is written with its name pointer table, name-ordinal array, export address
// table, names and forwarder texts into the section's raw data. Fields that a
// reader of exports does not need (timestamps, entry point) stay zero.
//
//     PeImage image = PeBuilder(PeFormat::Pe32Plus)
//                         .AddSection(PeSection(0x3000, PeExportDirectory{{{"Open", 0}, {"Close", 1}}}))
//                         .Build();
//     image.Put32(image.sections[0].exports->directory + pe::kNumberOfNames, 0x7fffffff);
//     image.bytes.resize(image.sections[0].exports->namesEnd - 1);
//     image.WriteTo(path);
//
// Building allocates the image once and makes one pass over the names, so
// images of hundreds of thousands of names are cheap to make.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scanner/pe_layout.h"

namespace vintrel::test {

enum class PeFormat { Pe32, Pe32Plus };

// One exported name with its entry of the name-ordinal array.
struct PeExport {
    std::string name;
    std::uint16_t index = 0;
};

// One slot of the export address table: an RVA, or a forwarder text
// ("OTHER.Name") that the builder writes inside the directory's range and
// points the slot at.
struct PeFunction {
    std::uint32_t rva = 0;
    std::string forwarder;
};

// An export directory, written at `offset` into its section's raw data and
// followed there by its name pointer table, name-ordinal array, address
// table, names and forwarder texts, in this order. Every RVA in it is relative
// to the section's VirtualAddress. The export data directory's size covers
// all of them.
struct PeExportDirectory {
    std::vector<PeExport> names;
    std::uint32_t base = 1;
    std::uint32_t offset = 0;
    std::vector<PeFunction> functions = {};
};

// A section. Its raw data is its export directory, if any, zero-padded to a
// multiple of 0x200 bytes (at least 0x200). The optional fields override what
// the builder would write into the section header; the raw data is placed at
// `pointerToRawData` when that is given.
struct PeSection {
    PeSection() = default;
    explicit PeSection(std::uint32_t va, std::optional<PeExportDirectory> directory = std::nullopt)
        : virtualAddress(va), exports(std::move(directory))
    {
    }

    std::uint32_t virtualAddress = 0x1000;
    std::optional<PeExportDirectory> exports;
    std::optional<std::uint32_t> virtualSize;       // default: the raw data's size
    std::optional<std::uint32_t> sizeOfRawData;     // default: the raw data's size
    std::optional<std::uint32_t> pointerToRawData;  // default: the next free 0x200 boundary
};

// Where the builder put the export directory's parts, as file positions.
struct PeExportLayout {
    std::size_t directory = 0;
    std::size_t nameTable = 0;
    std::size_t ordinalTable = 0;
    std::size_t addressTable = 0;
    std::size_t names = 0;       // the first name
    std::size_t namesEnd = 0;    // just past the last name's zero byte
    std::size_t forwardersEnd = 0;  // just past the last forwarder's zero byte
};

struct PeSectionLayout {
    std::size_t header = 0;  // the section header in the section table
    std::size_t rawData = 0;
    std::optional<PeExportLayout> exports;
};

// A built image and the file positions of its structures.
struct PeImage {
    std::string bytes;
    std::size_t peHeader = 0;
    std::size_t exportDataDirectory = 0;  // the export table's RVA field
    std::size_t sectionTable = 0;
    std::vector<PeSectionLayout> sections;

    // Little-endian writes over existing bytes, for damaging a field.
    void Put16(std::size_t pos, std::uint16_t value);
    void Put32(std::size_t pos, std::uint32_t value);
    void WriteTo(const std::string& path) const;
};

class PeBuilder {
public:
    explicit PeBuilder(PeFormat format = PeFormat::Pe32) : format_(format) {}

    // The PE header's file position (e_lfanew); 0x40 by default.
    PeBuilder& PeHeaderAt(std::uint32_t position);
    // SizeOfOptionalHeader, the standard size of the format by default. The
    // section table is placed right after an optional header of this size.
    PeBuilder& OptionalHeaderSize(std::uint16_t size);
    // The RVA in the export data directory. By default the RVA of the first
    // section's export directory, or 0 when no section has one.
    PeBuilder& ExportRva(std::uint32_t rva);
    PeBuilder& AddSection(PeSection section);

    PeImage Build() const;

private:
    const PeSection* FirstExportSection() const;
    void LayOut(PeImage& image) const;
    void WriteHeaders(PeImage& image) const;

    PeFormat format_;
    std::uint32_t peHeader_ = 0x40;
    std::optional<std::uint16_t> optionalHeaderSize_;
    std::optional<std::uint32_t> exportRva_;
    std::vector<PeSection> sections_;
};

}  // namespace vintrel::test
