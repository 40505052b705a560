// The export address table, read on request: slots, forwarders, and damaged
// tables that fail the open only when the table is asked for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scanner/dll_scanner.h"
#include "scanner/scan_helpers.h"
#include "support/run_process.h"

namespace vintrel::test {
namespace {

// Names point at slots 2 and 0; slot 1 is empty, slot 3 forwarded.
PeImage ImageWithAddresses(PeFormat format = PeFormat::Pe32)
{
    // The initializer gives the names with their slots, then the ordinal base 9 that Slots()
    // checks, the directory's offset in its section, and the address slots. Forwarded slots are
    // given RVA 0 because the builder stores the RVA of the text it places.
    PeExportDirectory directory{{{"Open", 2}, {"Close", 0}}, 9, 0x48,
                                {{0x1010, ""}, {}, {0, "OTHER.Open"}, {0, "KERNEL32.#12"}}};
    return PeBuilder(format).AddSection(PeSection(0x3000, directory)).Build();
}

// Holds its own copy of the forwarder text, so a list of slots stays valid after the scanner in
// Slots() is gone.
struct Slot {
    std::uint32_t rva;
    std::string forwarder;
    bool operator==(const Slot&) const = default;
};

std::vector<Slot> Slots(const PeImage& image)
{
    // Declared before the scanner and therefore destroyed after it.
    const TempDir dir;
    image.WriteTo(dir.File("image.dll"));
    const TDLLScanner scanner(dir.File("image.dll"), ExportTables::NamesAndAddresses);
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    EXPECT_EQ(scanner.fOrdinalBase, 9u);
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < scanner.AddressCount(); ++i)
        slots.push_back({scanner.Address(i).Rva, std::string(scanner.Address(i).Forwarder)});
    return slots;
}

void PrintTo(const Slot& slot, std::ostream* out)
{
    *out << std::hex << slot.rva << " " << slot.forwarder;
}

TEST(ScannerAddressTable, ListsEverySlotAndTellsForwardersByTheirRva)
{
    for (const PeFormat format : {PeFormat::Pe32, PeFormat::Pe32Plus}) {
        const PeImage image = ImageWithAddresses(format);
        const std::size_t textStart = image.sections[0].exports->namesEnd;
        // StandardRvaOf() assumes a first section at 0x3000, which ImageWithAddresses() shares
        // with the standard image.
        const std::uint32_t first = StandardRvaOf(image, textStart);
        // The forwarder texts follow the names back to back, each with its terminator:
        // "OTHER.Open" takes 10 + 1 bytes, so the second text starts 11 bytes on.
        const std::uint32_t second = first + static_cast<std::uint32_t>(std::string("OTHER.Open").size() + 1);
        EXPECT_EQ(Slots(image), (std::vector<Slot>{{0x1010, ""}, {0, ""}, {first, "OTHER.Open"}, {second, "KERNEL32.#12"}}));
    }
}

TEST(ScannerAddressTable, IsNotReadUnlessAskedFor)
{
    PeImage image = ImageWithAddresses();
    // Requesting the addresses with this same value fails the open, as "address table past the
    // end" below shows; here the open must succeed.
    image.Put32(image.sections[0].exports->directory + pe::kAddressOfFunctions, 0x7FFFFFF0);
    const TempDir dir;
    image.WriteTo(dir.File("image.dll"));
    const TDLLScanner scanner(dir.File("image.dll"));
    EXPECT_EQ(scanner.AddressCount(), 0u);
    EXPECT_EQ(scanner.NameCount(), 2u);
}

struct DamageCase {
    const char* what;
    std::function<void(PeImage&)> damage;
    std::string message;
};

TEST(ScannerAddressTable, DamagedTablesFailNamingTheStructure)
{
    const auto directoryField = [](std::int64_t field, std::uint32_t value) {
        // The inner lambda captures by value because it outlives the call that makes it.
        return [field, value](PeImage& image) { image.Put32(image.sections[0].exports->directory + field, value); };
    };
    // Cutting at forwardersEnd - 1 drops just the last text's terminator.
    const DamageCase cases[] = {
        {"NumberOfFunctions larger than the file", directoryField(pe::kNumberOfFunctions, 0x01000000),
         "Damaged PE file: the export address table lies outside the file"},
        {"negative NumberOfFunctions", directoryField(pe::kNumberOfFunctions, 0xFFFFFFFF),
         "Damaged PE file: the export address table lies outside the file"},
        {"address table past the end", directoryField(pe::kAddressOfFunctions, 0x7FFFFFF0),
         "Damaged PE file: the export address table lies outside the file"},
        {"last forwarder cut short", [](PeImage& image) { image.bytes.resize(image.sections[0].exports->forwardersEnd - 1); },
         "Damaged PE file: the export forwarder runs past the end of the file"},
        // A directory claiming the whole address space turns every RVA into a forwarder.
        {"code RVA taken for a forwarder beyond the file",
         [](PeImage& image) {
             image.Put32(image.exportDataDirectory + pe::kDataDirectorySize, 0x7FFFFFFF);
             // The widened range still starts at the directory, RVA 0x3048, so slot 0's own 0x1010
             // would lie below it and count as code. 0x7FFFFFF0 falls inside the range but far
             // beyond the file.
             image.Put32(image.sections[0].exports->addressTable, 0x7FFFFFF0);
         },
         "Damaged PE file: the export forwarder lies outside the file"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, since the damage alters the image in place.
        PeImage image = ImageWithAddresses();
        c.damage(image);
        EXPECT_EQ(ScanImageFailure(image, ExportTables::NamesAndAddresses), c.message);
        // The same damaged image must open when just the names are requested.
        EXPECT_EQ(ScanImageFailure(image, ExportTables::Names), "no failure");
    }
}

}  // namespace
}  // namespace vintrel::test
