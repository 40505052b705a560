// Images no toolchain makes: where the directory's RVA falls among the
// sections, signed and wrapping 32-bit fields, both optional header formats.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scanner/scan_helpers.h"

namespace vintrel::test {
namespace {

// An empty `expected` means the scan succeeds and lists nothing. It does not stand for a failure,
// since ScanImage() lets the scanner's exceptions through and the test would fail.
struct BuiltCase {
    std::string name;
    // A function rather than a finished image, so each image is built when its test runs and not
    // while the table is initialized.
    std::function<PeImage()> build;
    Listing expected;
};

// gtest calls this to describe the parameter; without it the raw bytes of the struct would be
// printed.
void PrintTo(const BuiltCase& c, std::ostream* out)
{
    *out << c.name;
}

PeImage WithSection(PeSection section, PeFormat format = PeFormat::Pe32)
{
    return PeBuilder(format).AddSection(std::move(section)).Build();
}

// The directory's RVA is virtualAddress + offset, 0x1048 for a section at 0x1000. The ordinal base
// is 1, yet the expected indexes equal the given ones, so a scan that added the base would fail
// here.
PeSection ExportingSection(std::uint32_t virtualAddress, std::vector<PeExport> names, std::uint32_t offset = 0x48)
{
    return PeSection(virtualAddress, PeExportDirectory{std::move(names), 1, offset});
}

// `field` counts from the PE signature, and 16 bits are written there.
PeImage StandardWithPeField(std::size_t field, std::uint16_t value, PeFormat format = PeFormat::Pe32)
{
    PeImage image = StandardImage(format);
    image.Put16(image.peHeader + field, value);
    return image;
}

PeImage StandardWithNameCount(std::uint32_t count)
{
    PeImage image = StandardImage();
    image.Put32(image.sections[0].exports->directory + pe::kNumberOfNames, count);
    // With a positive count this address fails the open, as NameTablePastEnd in the damaged images
    // shows, so an empty listing proves that the table was left alone.
    image.Put32(image.sections[0].exports->directory + pe::kAddressOfNames, 0x7FFFFFF0);  // must not be read
    return image;
}

// Section A's virtual size covers the RVA, its raw data ends just before it;
// B, later in the table with its raw data elsewhere in the file, holds it.
PeImage RvaBeyondRawDataOfFirstSection()
{
    PeSection first(0x1000);
    first.virtualSize = 0x2000;
    // Raw data covers RVAs 0x1000 to 0x11FF, so 0x1200 is the first one past it, although the
    // virtual size reaches to 0x2FFF.
    first.sizeOfRawData = 0x200;
    PeSection second(0x1200, PeExportDirectory{{{"InSecond", 7}}});
    // Set apart from the first section's raw data. If it followed directly, 0x200 bytes past the
    // first section's start would be the same file position, and choosing the wrong section would
    // go unnoticed.
    second.pointerToRawData = 0x1000;
    return PeBuilder().AddSection(first).AddSection(second).ExportRva(0x1200).Build();
}

PeImage TwoSectionsHoldingTheRva()
{
    // Both sections span the same addresses with the directory at the same offset, so RVA 0x1048
    // lies in both and their order in the table decides.
    return PeBuilder()
        .AddSection(ExportingSection(0x1000, {{"First", 1}}))
        .AddSection(ExportingSection(0x1000, {{"Second", 2}}))
        .Build();
}

PeImage WithRawSize(PeSection section, std::uint32_t sizeOfRawData)
{
    // Changes the size the section header states. The end is exclusive: with the directory at
    // offset 0x48, a size of 0x49 holds its first byte and 0x48 does not. Holding that first byte
    // is enough, though the directory itself is longer.
    section.sizeOfRawData = sizeOfRawData;
    return WithSection(section);
}

// Bytes above 0x7F, a control character, a blank and a tab must come back as they are. None is
// zero, which would end the name.
const std::string kRawBytes = "\x80\xE9t\xE9\xFF\x01 \t";
const std::string kLongName(100000, 'L');

// Must stay below the two strings above, which are copied into it during initialization in order
// of definition. Two of the signed cases in numbers: section 0xFFFFF000 is -0x1000, and adding
// 0x1800 gives RVA 0x800, which an unsigned comparison would place below the section. Section
// 0x7FFFF000 with raw size 0x7FFFFFFF ends at 0xFFFFEFFF, which as a signed 32-bit value would be
// negative and hold nothing.
const BuiltCase kBuiltCases[] = {
    {"Pe32", [] { return StandardImage(PeFormat::Pe32); }, StandardListing()},
    {"Pe32Plus", [] { return StandardImage(PeFormat::Pe32Plus); }, StandardListing()},
    {"Pe32PlusWithLongerOptionalHeader",
     [] { return PeBuilder(PeFormat::Pe32Plus).OptionalHeaderSize(240 + 64).AddSection(StandardSection()).Build(); },
     StandardListing()},
    // Only the PE32+ magic moves the fields; any other is read as PE32 at fixed offsets.
    {"Pe32IgnoresOptionalHeaderSize", [] { return StandardWithPeField(pe::kSizeOfOptionalHeader, 0x1234); },
     StandardListing()},
    {"RomMagicReadAsPe32", [] { return StandardWithPeField(pe::kMagic, 0x107); }, StandardListing()},
    {"ZeroMagicReadAsPe32", [] { return StandardWithPeField(pe::kMagic, 0); }, StandardListing()},
    {"PeHeaderFurtherIn", [] { return PeBuilder().PeHeaderAt(0x1F8).AddSection(StandardSection()).Build(); },
     StandardListing()},
    {"DirectoryAtSectionStart", [] { return WithSection(ExportingSection(0x2000, {{"Start", 0}}, 0)); },
     {{"Start", 0}}},
    {"NoExportDirectory", [] { return PeBuilder().AddSection(PeSection(0x1000)).ExportRva(0).Build(); }, {}},
    {"NoSections", [] { return PeBuilder().ExportRva(0x1000).Build(); }, {}},
    {"RvaInNoSection", [] { return PeBuilder().AddSection(StandardSection()).ExportRva(0x9000).Build(); }, {}},
    {"RvaJustBelowSection", [] { return PeBuilder().AddSection(StandardSection()).ExportRva(0x2FFF).Build(); }, {}},
    {"RvaOnLastByteOfRawData", [] { return WithRawSize(ExportingSection(0x1000, {{"Edge", 3}}), 0x49); },
     {{"Edge", 3}}},
    {"RvaAtEndOfRawData", [] { return WithRawSize(ExportingSection(0x1000, {{"Edge", 3}}), 0x48); }, {}},
    {"RvaInsideVirtualSizeBeyondRawData", RvaBeyondRawDataOfFirstSection, {{"InSecond", 7}}},
    {"FirstOfTwoSectionsWins", TwoSectionsHoldingTheRva, {{"First", 1}}},
    {"SectionTableCutShortAfterHoldingSection", [] { return StandardWithPeField(pe::kNumberOfSections, 0xFFFF); },
     StandardListing()},
    {"NoNames", [] { return WithSection(ExportingSection(0x1000, {})); }, {}},
    {"ZeroNameCount", [] { return StandardWithNameCount(0); }, {}},
    {"NegativeNameCount", [] { return StandardWithNameCount(0x80000000); }, {}},
    {"NameCountMinusOne", [] { return StandardWithNameCount(0xFFFFFFFF); }, {}},
    {"DuplicateNamesListedTwice", [] { return WithSection(ExportingSection(0x1000, {{"Twice", 0}, {"Twice", 1}})); },
     {{"Twice", 0}, {"Twice", 1}}},
    {"IndexesAsStored", [] { return WithSection(ExportingSection(0x1000, {{"Low", 0}, {"High", 65535}})); },
     {{"Low", 0}, {"High", 65535}}},
    {"RawBytesUnconverted", [] { return WithSection(ExportingSection(0x1000, {{kRawBytes, 1}, {"", 2}})); },
     {{kRawBytes, 1}, {"", 2}}},
    {"NoLengthLimit", [] { return WithSection(ExportingSection(0x1000, {{kLongName, 9}})); }, {{kLongName, 9}}},
    // Signed comparisons, and sums that do not wrap at 32 bits.
    {"NegativeSectionHoldsSmallRva",
     [] { return WithSection(ExportingSection(0xFFFFF000, {{"Wrapped", 4}}, 0x1800)); }, {{"Wrapped", 4}}},
    {"NegativeRvaInNegativeSection", [] { return WithSection(ExportingSection(0x80000000, {{"Negative", 5}})); },
     {{"Negative", 5}}},
    {"NegativeRawSizeHoldsNothing", [] { return WithRawSize(StandardSection(), 0x80000000); }, {}},
    {"RawDataEndBeyondInt32",
     [] { return WithRawSize(ExportingSection(0x7FFFF000, {{"Far", 6}}), 0x7FFFFFFF); }, {{"Far", 6}}},
};

class ScannerBuiltImage : public testing::TestWithParam<BuiltCase> {};

TEST_P(ScannerBuiltImage, ListsNamesWithTheirIndexes)
{
    EXPECT_EQ(ScanImage(GetParam().build()), GetParam().expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScannerBuiltImage, testing::ValuesIn(kBuiltCases),
                         [](const testing::TestParamInfo<BuiltCase>& info) { return info.param.name; });

// The tables of a big DLL come out whole and in order.
TEST(ScannerBuiltImageSize, ListsTwoHundredThousandNames)
{
    std::vector<PeExport> names;
    Listing expected;
    for (int i = 0; i < 200000; ++i) {
        // The index wraps at 16 bits: i = 9362 gives 65534 and i = 9363 gives 65541 - 65536 = 5.
        // Neighbouring names thus have different indexes, and a shifted ordinal table would show.
        names.push_back({"Function" + std::to_string(i), static_cast<std::uint16_t>(i * 7)});
        // Filled alongside `names`, because that vector is moved away before the comparison.
        expected.emplace_back(names.back().name, names.back().index);
    }
    EXPECT_EQ(ScanImage(WithSection(ExportingSection(0x1000, std::move(names)))), expected);
}

}  // namespace
}  // namespace vintrel::test
