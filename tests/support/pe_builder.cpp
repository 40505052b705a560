/*
 * Builds a PE image as a zeroed byte string and records where each structure lies. Build works in
 * three steps: LayOut settles every file position and allocates the bytes, WriteHeaders fills the
 * headers, and WriteSection fills each section header and its export tables. The later steps write
 * only at positions derived from the first, so anything new that is written must also be counted
 * in the size helpers. Where structures overlap, the one written last wins.
 */
#include "support/pe_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "support/run_process.h"

namespace vintrel::test {

namespace {

constexpr std::size_t kFileAlignment = 0x200;

// Integer division drops the remainder: with alignment 0x200, 0x201 becomes 0x400, while 0x200 and
// 0 stay as they are. The alignment must not be zero.
std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The fixed fields take 96 or 112 bytes, and sixteen data directories of 8 bytes follow: 96 + 128
// = 224 and 112 + 128 = 240.
std::uint16_t StandardOptionalHeaderSize(PeFormat format)
{
    return format == PeFormat::Pe32 ? 224 : 240;
}

// The export data directory's position from the PE header.
std::size_t ExportDataDirectoryOffset(PeFormat format)
{
    return format == PeFormat::Pe32 ? pe::kPe32ExportDirectory : pe::kPe32PlusExportDirectory;
}

// Each text counts its zero byte, so even an empty name takes one byte. A function with no
// forwarder takes none, because its slot holds a plain RVA.
std::size_t TextBytes(const PeExportDirectory& exports)
{
    std::size_t total = 0;
    for (const PeExport& entry : exports.names)
        total += entry.name.size() + 1;
    for (const PeFunction& function : exports.functions)
        total += function.forwarder.empty() ? 0 : function.forwarder.size() + 1;
    return total;
}

// Directory, name pointer table, name-ordinal array (padded to 4 bytes),
// address table, names and forwarders.
std::size_t ExportBlobSize(const PeExportDirectory& exports)
{
    const std::size_t count = exports.names.size();
    // These terms must match the strides and the padding in WriteExports. For the names Open and
    // Close with no functions, 8 + 4 + 0 + 11 bytes follow the directory; three names would need 6
    // bytes of ordinals, padded to 8.
    return pe::kExportDirectorySize + 4 * count + AlignUp(2 * count, 4) + 4 * exports.functions.size() +
           TextBytes(exports);
}

std::size_t RawDataSize(const PeSection& section)
{
    // The offset counts as content, since the bytes before the directory are part of the raw data
    // too. A section without exports still gets one full 0x200 block.
    const std::size_t content = section.exports ? section.exports->offset + ExportBlobSize(*section.exports) : 0;
    return std::max(AlignUp(content, kFileAlignment), kFileAlignment);
}

void WriteSectionHeader(PeImage& image, std::size_t header, const PeSection& section, std::size_t rawPos,
                        std::size_t rawSize)
{
    const auto size = static_cast<std::uint32_t>(rawSize);
    std::memcpy(&image.bytes[header], ".sect", 5);
    // The overrides change only what the header claims. The bytes set aside for the section keep
    // the size that RawDataSize gives, which is how a test gets a header that disagrees with its
    // data.
    image.Put32(header + pe::kVirtualSize, section.virtualSize.value_or(size));
    image.Put32(header + pe::kVirtualAddress, section.virtualAddress);
    image.Put32(header + pe::kSizeOfRawData, section.sizeOfRawData.value_or(size));
    image.Put32(header + pe::kPointerToRawData, static_cast<std::uint32_t>(rawPos));
    image.Put32(header + pe::kSectionCharacteristics, 0x40000040);  // initialized data, readable
}

// Writes `text` and its zero byte (already there) at `pos`; gives the position after it.
std::size_t WriteText(PeImage& image, std::size_t pos, const std::string& text)
{
    std::memcpy(&image.bytes[pos], text.data(), text.size());
    return pos + text.size() + 1;
}

// Writes the directory and its tables at `dir`; RVAs wrap as 32-bit values do.
PeExportLayout WriteExports(PeImage& image, std::size_t dir, std::uint32_t dirRva, const PeExportDirectory& exports)
{
    const std::size_t count = exports.names.size();
    PeExportLayout layout;
    layout.directory = dir;
    layout.nameTable = dir + pe::kExportDirectorySize;
    layout.ordinalTable = layout.nameTable + 4 * count;
    layout.addressTable = layout.ordinalTable + AlignUp(2 * count, 4);
    layout.names = layout.addressTable + 4 * exports.functions.size();
    // An RVA is the directory's RVA plus the distance from the directory in the file: with dir
    // 0x248 and dirRva 0x3048, position 0x270 becomes 0x3070.
    const auto rvaOf = [&](std::size_t pos) { return static_cast<std::uint32_t>(dirRva + (pos - dir)); };

    image.Put32(dir + pe::kOrdinalBase, exports.base);
    image.Put32(dir + pe::kNumberOfFunctions, static_cast<std::uint32_t>(exports.functions.size()));
    image.Put32(dir + pe::kNumberOfNames, static_cast<std::uint32_t>(count));
    image.Put32(dir + pe::kAddressOfFunctions, exports.functions.empty() ? 0 : rvaOf(layout.addressTable));
    image.Put32(dir + pe::kAddressOfNames, rvaOf(layout.nameTable));
    image.Put32(dir + pe::kAddressOfNameOrdinals, rvaOf(layout.ordinalTable));
    std::size_t textPos = layout.names;
    for (std::size_t i = 0; i < count; ++i) {
        // The slot is filled before textPos moves past the text. Names keep the caller's order and
        // are not sorted, so a test can also build a table that is out of order.
        image.Put32(layout.nameTable + 4 * i, rvaOf(textPos));
        image.Put16(layout.ordinalTable + 2 * i, exports.names[i].index);
        textPos = WriteText(image, textPos, exports.names[i].name);
    }
    // Taken before the forwarders are written, because they continue from the same textPos.
    layout.namesEnd = textPos;
    for (std::size_t i = 0; i < exports.functions.size(); ++i) {
        const PeFunction& function = exports.functions[i];
        if (function.forwarder.empty()) {
            image.Put32(layout.addressTable + 4 * i, function.rva);
            continue;
        }
        // The text lies inside the range that the export data directory covers, which is what
        // marks a slot as a forwarder in the PE format. The function's own rva is not used here.
        image.Put32(layout.addressTable + 4 * i, rvaOf(textPos));
        textPos = WriteText(image, textPos, function.forwarder);
    }
    layout.forwardersEnd = textPos;
    return layout;
}

void WriteSection(PeImage& image, PeSectionLayout& layout, const PeSection& section)
{
    WriteSectionHeader(image, layout.header, section, layout.rawData, RawDataSize(section));
    if (!section.exports)
        return;
    // The same offset is added to the file position and to the virtual address, which keeps the
    // two in step. The address sum is 32-bit and wraps for a very high virtualAddress.
    const std::uint32_t offset = section.exports->offset;
    layout.exports = WriteExports(image, layout.rawData + offset, section.virtualAddress + offset, *section.exports);
}

}  // namespace

void PeImage::Put16(std::size_t pos, std::uint16_t value)
{
    if (pos + 2 > bytes.size())
        throw std::out_of_range("PeImage::Put16 beyond the image");
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>(value >> 8);
}

void PeImage::Put32(std::size_t pos, std::uint32_t value)
{
    // Low half first gives little-endian order: 0x12345678 is stored as 78 56 34 12.
    Put16(pos, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(pos + 2, static_cast<std::uint16_t>(value >> 16));
}

void PeImage::WriteTo(const std::string& path) const
{
    WriteFileBytes(path, bytes);
}

PeBuilder& PeBuilder::PeHeaderAt(std::uint32_t position)
{
    peHeader_ = position;
    return *this;
}

PeBuilder& PeBuilder::OptionalHeaderSize(std::uint16_t size)
{
    optionalHeaderSize_ = size;
    return *this;
}

PeBuilder& PeBuilder::ExportRva(std::uint32_t rva)
{
    exportRva_ = rva;
    return *this;
}

PeBuilder& PeBuilder::AddSection(PeSection section)
{
    sections_.push_back(std::move(section));
    return *this;
}

// The export data directory points at the first directory that any section carries.
const PeSection* PeBuilder::FirstExportSection() const
{
    // Sections are searched in the order they were added. The pointer refers into sections_, so it
    // holds only until another section is added.
    const auto found = std::find_if(sections_.begin(), sections_.end(),
                                    [](const PeSection& section) { return section.exports.has_value(); });
    return found == sections_.end() ? nullptr : &*found;
}

// Places the section table and each section's raw data, and allocates the
// image once for all of them.
void PeBuilder::LayOut(PeImage& image) const
{
    const std::size_t optionalHeader = peHeader_ + pe::kOptionalHeader;
    image.peHeader = peHeader_;
    image.sectionTable = optionalHeader + optionalHeaderSize_.value_or(StandardOptionalHeaderSize(format_));
    image.exportDataDirectory = peHeader_ + ExportDataDirectoryOffset(format_);

    // WriteHeaders fills fields up to the export data directory even when a smaller
    // SizeOfOptionalHeader pulls the section table forward, so the standard size is the least that
    // is reserved.
    const std::size_t headersEnd = std::max(image.sectionTable + pe::kSectionHeaderSize * sections_.size(),
                                            optionalHeader + StandardOptionalHeaderSize(format_));
    std::size_t nextRaw = AlignUp(headersEnd, kFileAlignment);
    std::size_t imageSize = nextRaw;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const std::size_t rawPos = sections_[i].pointerToRawData.value_or(nextRaw);
        const std::size_t rawEnd = rawPos + RawDataSize(sections_[i]);
        image.sections.push_back({image.sectionTable + pe::kSectionHeaderSize * i, rawPos, std::nullopt});
        // A section placed at an earlier position does not move nextRaw back: with nextRaw at
        // 0x400, a 0x200-byte section put at 0x200 ends at 0x400 and the next one still starts
        // there. Such sections may share bytes.
        nextRaw = std::max(nextRaw, rawEnd);
        imageSize = std::max(imageSize, rawEnd);
    }
    // The zero fill supplies the text terminators, the padding and the header fields that are
    // never written.
    image.bytes.assign(imageSize, '\0');
}

void PeBuilder::WriteHeaders(PeImage& image) const
{
    image.bytes[0] = 'M';
    image.bytes[1] = 'Z';
    image.Put32(pe::kPeHeaderPosition, peHeader_);
    std::memcpy(&image.bytes[peHeader_], "PE\0\0", 4);
    image.Put16(peHeader_ + pe::kMachine, format_ == PeFormat::Pe32 ? 0x14C : 0x8664);
    image.Put16(peHeader_ + pe::kNumberOfSections, static_cast<std::uint16_t>(sections_.size()));
    // Worked back from the section table's position, so it equals the override when one was given.
    image.Put16(peHeader_ + pe::kSizeOfOptionalHeader,
                static_cast<std::uint16_t>(image.sectionTable - (peHeader_ + pe::kOptionalHeader)));
    image.Put16(peHeader_ + pe::kCharacteristics, 0x2102);  // executable DLL
    image.Put16(peHeader_ + pe::kMagic, format_ == PeFormat::Pe32 ? pe::kPe32Magic : pe::kPe32PlusMagic);
    image.Put32(image.exportDataDirectory - 4, 16);  // NumberOfRvaAndSizes
    if (const PeSection* exporting = FirstExportSection()) {
        image.Put32(image.exportDataDirectory, exporting->virtualAddress + exporting->exports->offset);
        image.Put32(image.exportDataDirectory + pe::kDataDirectorySize,
                    static_cast<std::uint32_t>(ExportBlobSize(*exporting->exports)));
    }
    // Comes after the section's own values, so it replaces the RVA but leaves the size as written
    // above.
    if (exportRva_)
        image.Put32(image.exportDataDirectory, *exportRva_);
}

PeImage PeBuilder::Build() const
{
    PeImage image;
    LayOut(image);
    WriteHeaders(image);
    for (std::size_t i = 0; i < sections_.size(); ++i)
        WriteSection(image, image.sections[i], sections_[i]);
    return image;
}

}  // namespace vintrel::test
