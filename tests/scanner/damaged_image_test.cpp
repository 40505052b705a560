// Truncated and damaged images, one structure at a time: each fails with the
// message that names it, and nothing outside the file is read.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scanner/scan_helpers.h"

namespace vintrel::test {
namespace {

// The damage is applied to a fresh StandardImage() of the given format, and `message` is the
// complete text expected from the failure.
struct DamageCase {
    std::string name;
    PeFormat format;
    std::function<void(PeImage&)> damage;
    std::string message;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

// Needs an image whose first section carries an export directory, as StandardImage() does.
const PeExportLayout& Exports(const PeImage& image)
{
    return *image.sections[0].exports;
}

// The position becomes the new length, so the byte at it is the first one lost: peHeader + 3 keeps
// three of the four signature bytes. It is a function because the layout is known once the image
// is built, long after the case table is filled.
std::function<void(PeImage&)> CutAt(std::function<std::size_t(const PeImage&)> position)
{
    return [position](PeImage& image) { image.bytes.resize(position(image)); };
}

// `field` is an offset within the export directory. Just this one 32-bit value changes, so a
// failure can be put down to it.
std::function<void(PeImage&)> SetDirectoryField(std::size_t field, std::uint32_t value)
{
    return [field, value](PeImage& image) { image.Put32(Exports(image).directory + field, value); };
}

// Points a table of the directory so that it starts `fromEnd` bytes before the end of the file.
std::function<void(PeImage&)> TableNearEnd(std::size_t field, std::size_t fromEnd)
{
    return [field, fromEnd](PeImage& image) {
        // The field holds an RVA, so the file position is converted first. With three names of 4
        // bytes each, 3 * 4 - 1 = 11 leaves room for two entries and all but one byte of the
        // third. The ordinal table does the same with 2-byte entries and 5 bytes.
        image.Put32(Exports(image).directory + field, StandardRvaOf(image, image.bytes.size() - fromEnd));
    };
}

// Replaces the first entry of the name pointer table and leaves the table itself in place, so the
// scan gets as far as reading a name. The RVA comes from a function because some cases derive it
// from the size of the built file.
std::function<void(PeImage&)> SetFirstNameRva(std::function<std::uint32_t(const PeImage&)> rva)
{
    return [rva](PeImage& image) { image.Put32(Exports(image).nameTable, rva(image)); };
}

// Must be defined before kDamageCases, whose messages are put together from it during
// initialization, in order of definition.
const std::string kDamaged = "Damaged PE file: the ";
const PeFormat kPe32 = PeFormat::Pe32;
const PeFormat kPe32Plus = PeFormat::Pe32Plus;

// Most cuts fall inside the field they aim at, to show that its last byte is checked too. For
// example, peHeader + 7 keeps one byte of NumberOfSections, + 0x19 one byte of the optional
// header's magic, and + 0x7B three of the four bytes of the PE32 export RVA. That RVA sits 16
// bytes further on in PE32+, hence + 0x8B there. In the directory, + 0x1B keeps three bytes of the
// name count.
const DamageCase kDamageCases[] = {
    {"ShorterThanMzSignature", kPe32, CutAt([](auto&) { return 1; }), "Not a MZ file"},
    {"WrongMzSignature", kPe32, [](PeImage& image) { image.bytes[1] = 'z'; }, "Not a MZ file"},
    {"ShorterThan64Bytes", kPe32, CutAt([](auto&) { return 63; }), "Not a PE file"},
    {"PeHeaderPositionPastEnd", kPe32,
     [](PeImage& image) { image.Put32(pe::kPeHeaderPosition, static_cast<std::uint32_t>(image.bytes.size())); },
     "Not a PE file"},
    {"NegativePeHeaderPosition", kPe32, [](PeImage& image) { image.Put32(pe::kPeHeaderPosition, 0xFFFFFFFC); },
     "Not a PE file"},
    {"PeSignatureCutShort", kPe32, CutAt([](const PeImage& image) { return image.peHeader + 3; }), "Not a PE file"},
    {"WrongPeSignature", kPe32, [](PeImage& image) { image.bytes[image.peHeader + 3] = 1; }, "Not a PE file"},
    {"FileHeaderCutShort", kPe32, CutAt([](const PeImage& image) { return image.peHeader + 7; }),
     kDamaged + "file header lies outside the file"},
    {"OptionalHeaderCutShort", kPe32, CutAt([](const PeImage& image) { return image.peHeader + 0x19; }),
     kDamaged + "optional header lies outside the file"},
    {"Pe32DataDirectoryCutShort", kPe32, CutAt([](const PeImage& image) { return image.peHeader + 0x7B; }),
     kDamaged + "export data directory lies outside the file"},
    {"Pe32PlusDataDirectoryCutShort", kPe32Plus, CutAt([](const PeImage& image) { return image.peHeader + 0x8B; }),
     kDamaged + "export data directory lies outside the file"},
    {"SectionTableCutShort", kPe32,
     CutAt([](const PeImage& image) { return image.sectionTable + pe::kPointerToRawData + 3; }),
     kDamaged + "section table lies outside the file"},
    {"Pe32PlusSectionTablePastEnd", kPe32Plus,
     [](PeImage& image) { image.Put16(image.peHeader + pe::kSizeOfOptionalHeader, 0xFFFF); },
     kDamaged + "section table lies outside the file"},
    {"SectionTableRunsOutBeforeHoldingSection", kPe32,
     [](PeImage& image) {
         image.Put16(image.peHeader + pe::kNumberOfSections, 0xFFFF);
         // An RVA that no section holds, so the search goes on past the real entries until the
         // table leaves the file. With the true section count the same RVA simply gives an empty
         // listing, and with a holding section the search stops before the end matters.
         image.Put32(image.exportDataDirectory, 0x9000);
     },
     kDamaged + "section table lies outside the file"},
    // Raw data at file position 0 puts the directory over the MS-DOS header:
    // its name count is e_lfanew (64), its name table RVA the PE header's
    // Machine and NumberOfSections, far beyond this small file.
    {"DirectoryOverlapsTheHeaders", kPe32,
     [](PeImage& image) {
         image.Put32(image.sections[0].header + pe::kPointerToRawData, 0);
         // The name count sits 0x18 into the directory and e_lfanew at file position 0x3C, so the
         // directory has to start at 0x3C - 0x18 = 0x24.
         const std::uint32_t countOverLfanew = pe::kPeHeaderPosition - pe::kNumberOfNames;
         // With raw data at position 0, RVA 0x3000 + 0x24 leads to file position 0x24.
         image.Put32(image.exportDataDirectory, StandardSection().virtualAddress + countOverLfanew);
     },
     kDamaged + "export name table lies outside the file"},
    {"DirectoryPastEnd", kPe32,
     [](PeImage& image) { image.Put32(image.sections[0].header + pe::kPointerToRawData, 0x7FFFFF00); },
     kDamaged + "export directory lies outside the file"},
    {"DirectoryBeforeStart", kPe32,
     [](PeImage& image) { image.Put32(image.sections[0].header + pe::kPointerToRawData, 0x80000000); },
     kDamaged + "export directory lies outside the file"},
    {"NameCountCutShort", kPe32, CutAt([](const PeImage& image) { return Exports(image).directory + 0x1B; }),
     kDamaged + "export directory lies outside the file"},
    {"NameTableFieldCutShort", kPe32, CutAt([](const PeImage& image) { return Exports(image).directory + 0x22; }),
     kDamaged + "export directory lies outside the file"},
    {"OrdinalTableFieldCutShort", kPe32,
     CutAt([](const PeImage& image) { return Exports(image).directory + 0x26; }),
     kDamaged + "export directory lies outside the file"},
    {"HugeNameCount", kPe32, SetDirectoryField(pe::kNumberOfNames, 0x7FFFFFFF),
     kDamaged + "export name table lies outside the file"},
    {"NameTablePastEnd", kPe32, SetDirectoryField(pe::kAddressOfNames, 0x7FFFFFF0),
     kDamaged + "export name table lies outside the file"},
    {"NameTableBeforeStart", kPe32, SetDirectoryField(pe::kAddressOfNames, 0),
     kDamaged + "export name table lies outside the file"},
    {"NameTableRunsPastEnd", kPe32, TableNearEnd(pe::kAddressOfNames, 3 * 4 - 1),
     kDamaged + "export name table lies outside the file"},
    {"OrdinalTablePastEnd", kPe32, SetDirectoryField(pe::kAddressOfNameOrdinals, 0x7FFFFFF0),
     kDamaged + "export ordinal table lies outside the file"},
    {"OrdinalTableRunsPastEnd", kPe32, TableNearEnd(pe::kAddressOfNameOrdinals, 3 * 2 - 1),
     kDamaged + "export ordinal table lies outside the file"},
    {"NameRvaPastEnd", kPe32, SetFirstNameRva([](auto&) { return 0x7FFFFFF0u; }),
     kDamaged + "export name lies outside the file"},
    {"NameRvaNegative", kPe32, SetFirstNameRva([](auto&) { return 0x80000000u; }),
     kDamaged + "export name lies outside the file"},
    {"NameRvaAtEndOfFile", kPe32,
     SetFirstNameRva([](const PeImage& image) { return StandardRvaOf(image, image.bytes.size()); }),
     kDamaged + "export name lies outside the file"},
    {"LastNameUnterminated", kPe32, CutAt([](const PeImage& image) { return Exports(image).namesEnd - 1; }),
     kDamaged + "export name runs past the end of the file"},
    {"NameOnLastByteUnterminated", kPe32,
     [](PeImage& image) {
         image.bytes.back() = 'X';
         // Entry 1 now points at the file's last byte. The name starts inside the file and has no
         // terminator, so it "runs past the end"; one byte further, as in NameRvaAtEndOfFile, it
         // "lies outside".
         image.Put32(Exports(image).nameTable + 4, StandardRvaOf(image, image.bytes.size() - 1));
     },
     kDamaged + "export name runs past the end of the file"},
};

// Shared by both tests below, so a case added to the table is checked from a file and from memory.
class ScannerDamagedImage : public testing::TestWithParam<DamageCase> {};

TEST_P(ScannerDamagedImage, FailsNamingTheStructure)
{
    PeImage image = StandardImage(GetParam().format);
    GetParam().damage(image);
    // The whole text is compared, so failing at another structure than the damaged one fails the
    // test.
    EXPECT_EQ(ScanImageFailure(image), GetParam().message);
}

// The bytes of a file already in memory (the page in the browser) are
// checked by the same rules, with the same words.
TEST_P(ScannerDamagedImage, FailsTheSameFromBytesInMemory)
{
    PeImage image = StandardImage(GetParam().format);
    GetParam().damage(image);
    // No file is written here. The scanner works on the bytes of the local image, which outlives
    // the call.
    EXPECT_EQ(ScanBytesFailure(image.bytes), GetParam().message);
}

// gtest requires these names to be unique and free of blanks and punctuation other than
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScannerDamagedImage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vintrel::test
