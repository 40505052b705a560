#include "scanner/dll_scanner.h"

#include "core/exception.h"

namespace vintrel {

namespace {

constexpr std::uint16_t kMzSignature = 0x5A4D;
constexpr std::int32_t kPeSignature = 0x4550;
constexpr std::int64_t kPeHeaderPositionField = 0x3C;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::int64_t kSectionHeaderSize = 40;

// What the section search needs from the PE header.
struct ImageLayout {
    std::int32_t exportRva;
    std::uint16_t sectionCount;
    std::int64_t sectionTable;
};

struct SectionHeader {
    std::int32_t virtualAddress;
    std::int32_t sizeOfRawData;
    std::int32_t pointerToRawData;
};

std::int64_t PeHeaderPosition(const PeReader& file)
{
    if (!file.Holds(0, 2) || file.U16(0, "MS-DOS header") != kMzSignature)
        throw Exception("Not a MZ file");
    if (!file.Holds(kPeHeaderPositionField, 4))
        throw Exception("Not a PE file");
    const std::int64_t peHeader = file.I32(kPeHeaderPositionField, "MS-DOS header");
    if (!file.Holds(peHeader, 4) || file.I32(peHeader, "PE header") != kPeSignature)
        throw Exception("Not a PE file");
    return peHeader;
}

// A PE32 image is read at fixed offsets, its optional header taken to have the
// standard size. A PE32+ optional header is 16 bytes longer before its data
// directories, so there we follow the header's own size to the section table.
ImageLayout ReadImageLayout(const PeReader& file, std::int64_t peHeader)
{
    ImageLayout layout{};
    layout.sectionCount = file.U16(peHeader + 6, "file header");
    const std::uint16_t optionalHeaderSize = file.U16(peHeader + 0x14, "file header");
    const bool pe32Plus = file.U16(peHeader + 0x18, "optional header") == kPe32PlusMagic;
    layout.exportRva = file.I32(peHeader + (pe32Plus ? 0x88 : 0x78), "export data directory");
    layout.sectionTable = pe32Plus ? peHeader + 0x18 + optionalHeaderSize : peHeader + 0xF8;
    return layout;
}

SectionHeader ReadSectionHeader(const PeReader& file, std::int64_t pos)
{
    return {file.I32(pos + 12, "section table"), file.I32(pos + 16, "section table"),
            file.I32(pos + 20, "section table")};
}

}  // namespace

TDLLScanner::TDLLScanner(const std::string& path) : fFile(path), fMapping(fFile), fBase(fMapping)
{
    FindExportDirectory();
}

// The first section whose raw data holds the directory's RVA wins. Section
// headers are read only up to it, so a table cut short after it does no harm.
void TDLLScanner::FindExportDirectory()
{
    const PeReader file = Reader();
    const ImageLayout layout = ReadImageLayout(file, PeHeaderPosition(file));
    const std::int32_t rva = layout.exportRva;
    for (std::int64_t i = 0; i < layout.sectionCount; ++i) {
        const SectionHeader section = ReadSectionHeader(file, layout.sectionTable + kSectionHeaderSize * i);
        if (section.virtualAddress <= rva && rva < std::int64_t{section.virtualAddress} + section.sizeOfRawData) {
            ReadExports(std::int64_t{rva} - section.virtualAddress + section.pointerToRawData, rva);
            return;
        }
    }
}

// The tables and names are taken to lie in the directory's own section, so
// one delta turns each of their RVAs into a file position.
void TDLLScanner::ReadExports(std::int64_t dirPos, std::int32_t dirRva)
{
    const PeReader file = Reader();
    const std::int64_t delta = dirPos - dirRva;
    const std::int32_t count = file.I32(dirPos + 0x18, "export directory");
    if (count <= 0)
        return;
    fOrdinalBase = static_cast<std::uint32_t>(file.I32(dirPos + 0x10, "export directory"));
    const std::int64_t nameTable = file.I32(dirPos + 0x20, "export directory") + delta;
    const std::int64_t ordinalTable = file.I32(dirPos + 0x24, "export directory") + delta;
    // Checked before reserving, so a small file cannot claim billions of names.
    file.Require(nameTable, 4 * std::int64_t{count}, "export name table");
    file.Require(ordinalTable, 2 * std::int64_t{count}, "export ordinal table");

    fExports.reserve(fExports.size() + static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t name = file.I32(nameTable + 4 * i, "export name table") + delta;
        const std::uint16_t index = file.U16(ordinalTable + 2 * i, "export ordinal table");
        fExports.push_back({file.ZeroTerminated(name, "export name"), index});
    }
}

}  // namespace vintrel
