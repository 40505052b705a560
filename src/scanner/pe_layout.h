#pragma once

#include <cstdint>

// Offsets of the PE fields that Vintrel reads, from the start of their
// structure, named once for the scanner and for the tests that build images.
namespace vintrel::pe {

// MS-DOS header
inline constexpr std::int64_t kPeHeaderPosition = 0x3C;  // 32-bit e_lfanew

// PE header: the "PE\0\0" signature, the file header, then the optional header
inline constexpr std::int64_t kMachine = 4;                 // 16-bit
inline constexpr std::uint16_t kMachineI386 = 0x14C;        // the Machine values Vintrel tells apart
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kMachineArm64 = 0xAA64;
inline constexpr std::int64_t kNumberOfSections = 6;        // 16-bit
inline constexpr std::int64_t kSizeOfOptionalHeader = 0x14; // 16-bit
inline constexpr std::int64_t kCharacteristics = 0x16;      // 16-bit
inline constexpr std::uint16_t kFileDll = 0x2000;          // the Characteristics bit of a DLL
inline constexpr std::int64_t kOptionalHeader = 0x18;
inline constexpr std::int64_t kMagic = 0x18;                // 16-bit, the optional header's first field
// The export table's data directory: its RVA, then its 32-bit size. PE32+
// moves it 16 bytes on, behind its 64-bit image base and stack and heap sizes.
inline constexpr std::int64_t kPe32ExportDirectory = 0x78;
inline constexpr std::int64_t kPe32PlusExportDirectory = 0x88;
inline constexpr std::int64_t kDataDirectorySize = 4;       // after the RVA
inline constexpr std::int64_t kPe32StandardSectionTable = 0xF8;
inline constexpr std::uint16_t kPe32Magic = 0x10B;
inline constexpr std::uint16_t kPe32PlusMagic = 0x20B;

// Section header
inline constexpr std::int64_t kSectionHeaderSize = 40;
inline constexpr std::int64_t kVirtualSize = 8;             // 32-bit
inline constexpr std::int64_t kVirtualAddress = 12;         // 32-bit
inline constexpr std::int64_t kSizeOfRawData = 16;          // 32-bit
inline constexpr std::int64_t kPointerToRawData = 20;       // 32-bit
inline constexpr std::int64_t kSectionCharacteristics = 36; // 32-bit

// Export directory; every field 32-bit
inline constexpr std::int64_t kExportDirectorySize = 40;
inline constexpr std::int64_t kOrdinalBase = 0x10;
inline constexpr std::int64_t kNumberOfFunctions = 0x14;
inline constexpr std::int64_t kNumberOfNames = 0x18;
inline constexpr std::int64_t kAddressOfFunctions = 0x1C;
inline constexpr std::int64_t kAddressOfNames = 0x20;
inline constexpr std::int64_t kAddressOfNameOrdinals = 0x24;

}  // namespace vintrel::pe
