#include "scanner/dll_scanner.h"

#include "core/exception.h"
#include "platform/mapped_file.h"
#include "scanner/pe_layout.h"

namespace vintrel {

namespace {

constexpr std::uint16_t kMzSignature = 0x5A4D;
constexpr std::int32_t kPeSignature = 0x4550;

// What the section search needs from the PE header.
struct ImageLayout {
    std::int32_t exportRva;
    std::int64_t exportDataDirectory;
    std::uint16_t machine;
    std::uint16_t characteristics;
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
    if (!file.Holds(0, 1))
        throw Exception(EmptyFileMessage);
    if (!file.Holds(0, 2) || file.U16(0, "MS-DOS header") != kMzSignature)
        throw Exception("Not a MZ file");
    if (!file.Holds(pe::kPeHeaderPosition, 4))
        throw Exception("Not a PE file");
    const std::int64_t peHeader = file.I32(pe::kPeHeaderPosition, "MS-DOS header");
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
    layout.sectionCount = file.U16(peHeader + pe::kNumberOfSections, "file header");
    layout.machine = file.U16(peHeader + pe::kMachine, "file header");
    layout.characteristics = file.U16(peHeader + pe::kCharacteristics, "file header");
    const std::uint16_t optionalHeaderSize = file.U16(peHeader + pe::kSizeOfOptionalHeader, "file header");
    const bool pe32Plus = file.U16(peHeader + pe::kMagic, "optional header") == pe::kPe32PlusMagic;
    layout.exportDataDirectory = peHeader + (pe32Plus ? pe::kPe32PlusExportDirectory : pe::kPe32ExportDirectory);
    layout.exportRva = file.I32(layout.exportDataDirectory, "export data directory");
    layout.sectionTable = pe32Plus ? peHeader + pe::kOptionalHeader + optionalHeaderSize
                                   : peHeader + pe::kPe32StandardSectionTable;
    return layout;
}

SectionHeader ReadSectionHeader(const PeReader& file, std::int64_t pos)
{
    return {file.I32(pos + pe::kVirtualAddress, "section table"), file.I32(pos + pe::kSizeOfRawData, "section table"),
            file.I32(pos + pe::kPointerToRawData, "section table")};
}

std::uint32_t U32(const PeReader& file, std::int64_t pos, std::string_view structure)
{
    return static_cast<std::uint32_t>(file.I32(pos, structure));
}

}  // namespace

TDLLScanner::TDLLScanner(const std::string& path, ExportTables tables)
    : file_(std::make_unique<const MappedFile>(path)), bytes_(file_->Bytes())
{
    Scan(tables);
}

TDLLScanner::TDLLScanner(std::span<const unsigned char> bytes, ExportTables tables) : bytes_(bytes)
{
    Scan(tables);
}

void TDLLScanner::Scan(ExportTables tables)
{
    FindExportDirectory(tables);
    CheckEveryEntry();
}

// The first section whose raw data holds the directory's RVA wins. Section
// headers are read only up to it, so a table cut short after it does no harm.
void TDLLScanner::FindExportDirectory(ExportTables tables)
{
    const PeReader file = Reader();
    const ImageLayout layout = ReadImageLayout(file, PeHeaderPosition(file));
    fMachine = layout.machine;
    fCharacteristics = layout.characteristics;
    const std::int32_t rva = layout.exportRva;
    for (std::int64_t i = 0; i < layout.sectionCount; ++i) {
        const SectionHeader section = ReadSectionHeader(file, layout.sectionTable + pe::kSectionHeaderSize * i);
        if (section.virtualAddress <= rva && rva < std::int64_t{section.virtualAddress} + section.sizeOfRawData) {
            const std::int64_t dirPos = std::int64_t{rva} - section.virtualAddress + section.pointerToRawData;
            dirRva_ = rva;
            delta_ = dirPos - rva;
            ReadNameTables(dirPos);
            if (tables == ExportTables::NamesAndAddresses)
                ReadAddressTable(dirPos, U32(file, layout.exportDataDirectory + pe::kDataDirectorySize,
                                             "export data directory"));
            return;
        }
    }
}

void TDLLScanner::ReadNameTables(std::int64_t dirPos)
{
    const PeReader file = Reader();
    const std::int32_t count = file.I32(dirPos + pe::kNumberOfNames, "export directory");
    if (count <= 0)
        return;
    fOrdinalBase = U32(file, dirPos + pe::kOrdinalBase, "export directory");
    nameTable_ = file.I32(dirPos + pe::kAddressOfNames, "export directory") + delta_;
    ordinalTable_ = file.I32(dirPos + pe::kAddressOfNameOrdinals, "export directory") + delta_;
    // Checked before anything is read from them, so a small file cannot claim billions of names.
    file.Require(nameTable_, 4 * std::int64_t{count}, "export name table");
    file.Require(ordinalTable_, 2 * std::int64_t{count}, "export ordinal table");
    nameCount_ = static_cast<std::size_t>(count);
}

void TDLLScanner::ReadAddressTable(std::int64_t dirPos, std::int64_t dirSize)
{
    const PeReader file = Reader();
    dirSize_ = dirSize;
    fOrdinalBase = U32(file, dirPos + pe::kOrdinalBase, "export directory");
    const std::uint32_t count = U32(file, dirPos + pe::kNumberOfFunctions, "export directory");
    addressTable_ = file.I32(dirPos + pe::kAddressOfFunctions, "export directory") + delta_;
    file.Require(addressTable_, 4 * std::int64_t{count}, "export address table");
    addressCount_ = count;
}

// One pass over the tables before anyone lists them: a damaged name or
// forwarder fails the open, never a listing half written. A text starting
// at or before the file's last zero byte ends inside the file, so the pass
// reads each name's position only; a text elsewhere is read, to fail with
// the message that says what is wrong with it.
void TDLLScanner::CheckEveryEntry() const
{
    const PeReader file = Reader();
    const std::int64_t lastZero = file.LastZeroByte();
    const auto checkText = [&](std::int64_t pos, std::string_view structure) {
        if (pos < 0 || pos > lastZero)
            file.ZeroTerminated(pos, structure);
    };
    for (std::size_t i = 0; i < nameCount_; ++i) {
        const auto at = static_cast<std::int64_t>(i);
        checkText(file.I32(nameTable_ + 4 * at, "export name table") + delta_, "export name");
    }
    for (std::size_t i = 0; i < addressCount_; ++i) {
        const std::int32_t rva = file.I32(addressTable_ + 4 * static_cast<std::int64_t>(i), "export address table");
        if (IsForwarder(rva))
            checkText(rva + delta_, "export forwarder");
    }
}

TExportEntry TDLLScanner::Name(std::size_t i) const
{
    const PeReader file = Reader();
    const auto at = static_cast<std::int64_t>(i);
    const std::int64_t name = file.I32(nameTable_ + 4 * at, "export name table") + delta_;
    const std::uint16_t index = file.U16(ordinalTable_ + 2 * at, "export ordinal table");
    return {file.ZeroTerminated(name, "export name"), index};
}

// A forwarder is told from code by its RVA alone: it points into the export
// directory's own range, at the text "DLL.Name".
TExportAddress TDLLScanner::Address(std::size_t index) const
{
    const PeReader file = Reader();
    const std::int32_t rva = file.I32(addressTable_ + 4 * static_cast<std::int64_t>(index), "export address table");
    TExportAddress address{static_cast<std::uint32_t>(rva), {}};
    if (IsForwarder(rva))
        address.Forwarder = file.ZeroTerminated(rva + delta_, "export forwarder");
    return address;
}

}  // namespace vintrel
