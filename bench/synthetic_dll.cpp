/*
 * Makes repeatable export-heavy DLL images in memory. Random words are joined into candidate
 * names, duplicates are dropped and the rest sorted; the PE builder then lays out a code section
 * and an export section from them. The finished bytes are patched afterwards, because the DLL
 * name's position and the final sizes are known only once the layout exists. The random generator
 * is seeded with the name count, so the count alone selects the list.
 */
#include "synthetic_dll.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <string_view>
#include <unordered_set>

namespace vintrel::bench {

namespace {

using test::PeFormat;

constexpr std::size_t kShortest = 8;
constexpr std::size_t kLongest = 40;

constexpr std::array<std::string_view, 16> kPrefixes = {"gtk", "xml", "png", "sqlite3", "curl", "ssl", "av", "g",
                                                        "cairo", "zip", "Rtl", "Nt", "Cm", "Dx", "Wsa", "Crypt"};
constexpr std::array<std::string_view, 24> kVerbs = {"Get",   "Set",    "Create", "Destroy", "Open",  "Close",
                                                     "Read",  "Write",  "Find",   "Query",   "Load",  "Free",
                                                     "Alloc", "Insert", "Remove", "Enum",    "Parse", "Format",
                                                     "Copy",  "Lock",   "Unlock", "Init",    "Reset", "Update"};
constexpr std::array<std::string_view, 32> kNouns = {
    "Window",  "Buffer", "Stream",   "Context", "Handle", "Device", "Surface", "Font",
    "Key",     "Value",  "Node",     "Element", "Item",   "Table",  "Record",  "Index",
    "Message", "Thread", "Process",  "Module",  "Object", "Socket", "Session", "Cert",
    "Image",   "Pixel",  "Property", "Signal",  "Timer",  "Event",  "Path",    "Layout"};

std::string Lower(std::string_view word)
{
    std::string lower(word);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// One candidate name; the style is chosen at random, the words too.
std::string CandidateName(std::mt19937& random)
{
    const auto pick = [&](const auto& words) { return words[random() % words.size()]; };
    std::string name;
    switch (random() % 3) {
    case 0:  // CreateWindowExW
        name = std::string(pick(kVerbs)) + std::string(pick(kNouns)) + std::string(pick(kNouns));
        name += std::array<std::string_view, 4>{"", "A", "W", "Ex"}[random() % 4];
        break;
    case 1:  // gtk_window_get_font
        name = std::string(pick(kPrefixes)) + "_" + Lower(pick(kNouns)) + "_" + Lower(pick(kVerbs)) + "_" +
               Lower(pick(kNouns));
        break;
    default:  // _ZN6Window7GetFontEv
        const std::string_view noun = pick(kNouns);
        const std::string method = std::string(pick(kVerbs)) + std::string(pick(kNouns));
        // Each identifier is preceded by its length, so the numbers must come from the very
        // strings that follow: Window and GetFont give 6 and 7.
        name = "_ZN" + std::to_string(noun.size()) + std::string(noun) + std::to_string(method.size()) + method + "Ev";
        break;
    }
    // About half the names get a number from 0 to 999. This widens the pool: without it the
    // mangled style has only 32 * 24 * 32 = 24,576 different names.
    if (random() % 2 == 0)
        name += std::to_string(random() % 1000);
    // The limits are applied after the number, so they hold for the final name. With these word
    // lists lengths run from 9 (GetKeyKey) to 36 (sqlite3_property_destroy_property999); longer or
    // shorter words would be cut or padded.
    if (name.size() > kLongest)
        name.resize(kLongest);
    while (name.size() < kShortest)
        name += '_';
    return name;
}

constexpr std::uint32_t kCodeRva = 0x1000;
constexpr std::uint32_t kCodeStride = 16;  // one distinct entry point a routine
// Name ordinals are 16-bit indexes into the address table, so no more than 65,536 entries can be
// reached by name.
constexpr std::uint32_t kMaxFunctions = 0x10000;
constexpr std::size_t kExportDllName = 0x0C;  // the export directory's Name field, which no listing reads

std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment)
{
    // Integer division drops the remainder: 0x1234 becomes 0x2000 for an alignment of 0x1000, and
    // 0x2000 stays as it is. The alignment must not be zero.
    return (value + alignment - 1) / alignment * alignment;
}

// Fields the PE builder leaves zero but the peers read: alignments, image
// and header sizes, image base.
void CompleteHeaders(test::PeImage& image, PeFormat format, std::uint32_t imageEnd)
{
    const std::size_t optional = image.peHeader + pe::kOptionalHeader;
    // PE32 has a BaseOfData field before ImageBase and PE32+ does not, hence 28 against 24. From
    // offset 32 on, the fields written here sit at the same place in both formats.
    image.Put32(optional + (format == PeFormat::Pe32 ? 28 : 24), 0x10000000);  // ImageBase (low half in PE32+)
    image.Put32(optional + 32, 0x1000);                                         // SectionAlignment
    image.Put32(optional + 36, 0x200);                                          // FileAlignment
    image.Put32(optional + 56, AlignUp(imageEnd, 0x1000));                      // SizeOfImage
    image.Put32(optional + 60, 0x200);                                          // SizeOfHeaders
}

}  // namespace

std::vector<std::string> SyntheticNames(std::size_t count)
{
    std::mt19937 random(static_cast<std::uint32_t>(count));
    std::unordered_set<std::string> seen;
    std::vector<std::string> names;
    names.reserve(count);
    // Repeats are drawn again, so the loop ends only while the pool of possible names is larger
    // than the count.
    while (names.size() < count) {
        std::string name = CandidateName(random);
        // The set takes its own copy, so moving the name into the list leaves the set intact.
        if (seen.insert(name).second)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The builder writes the directory and its tables, names and address table;
// the DLL's name follows them in the same section, so that the data
// directory covers every part, as a linker lays it out.
test::PeImage SyntheticDll(const std::vector<std::string>& names, PeFormat format)
{
    // Zero names give zero functions, and the loop that divides by this number then never runs.
    const auto functions = static_cast<std::uint32_t>(std::min<std::size_t>(names.size(), kMaxFunctions));
    const std::string dllName = "synthetic.dll";
    // The export section starts on the first page after the code: 65,535 functions end at
    // 0x100FF0, so it begins at 0x101000.
    const std::uint32_t exportRva = AlignUp(kCodeRva + kCodeStride * functions, 0x1000);

    test::PeExportDirectory directory;
    directory.names.reserve(names.size());
    // Past 65,536 names the index wraps and names share entry points: name 65,536 gets function 0
    // again.
    for (std::size_t i = 0; i < names.size(); ++i)
        directory.names.push_back({names[i], static_cast<std::uint16_t>(i % functions)});
    for (std::uint32_t i = 0; i < functions; ++i)
        directory.functions.push_back({kCodeRva + kCodeStride * i, ""});
    test::PeSection code(kCodeRva);
    code.virtualSize = exportRva - kCodeRva;
    test::PeImage image =
        test::PeBuilder(format).AddSection(code).AddSection(test::PeSection(exportRva, std::move(directory))).Build();

    // Sections keep the order in which they were added, so index 1 is the export section.
    const test::PeSectionLayout& section = image.sections[1];
    const std::size_t dir = section.exports->directory;
    const std::size_t nameAt = section.exports->forwardersEnd;
    // The extra byte is the name's terminating zero, which the zero fill of the resize supplies.
    const std::size_t end = nameAt + dllName.size() + 1;
    image.bytes.resize(AlignUp(static_cast<std::uint32_t>(end), 0x200), '\0');
    // The directory opens the section, so a distance from it in the file is also the distance from
    // exportRva in memory.
    image.Put32(dir + kExportDllName, static_cast<std::uint32_t>(exportRva + (nameAt - dir)));
    image.bytes.replace(nameAt, dllName.size(), dllName);

    // Taken after the resize, so the section's size includes the padding, while the data
    // directory's size below stops at the name's end.
    const auto rawSize = static_cast<std::uint32_t>(image.bytes.size() - section.rawData);
    image.Put32(section.header + pe::kVirtualSize, rawSize);
    image.Put32(section.header + pe::kSizeOfRawData, rawSize);
    image.Put32(image.exportDataDirectory + pe::kDataDirectorySize, static_cast<std::uint32_t>(end - dir));
    CompleteHeaders(image, format, exportRva + rawSize);
    return image;
}

// The DLL cache and the program that writes DLLs for the peers both take names from here, so they
// agree.
std::string SyntheticDllFileName(std::size_t count, PeFormat format)
{
    return "names" + std::to_string(count) + (format == PeFormat::Pe32 ? "-x86" : "-x64") + ".dll";
}

}  // namespace vintrel::bench
