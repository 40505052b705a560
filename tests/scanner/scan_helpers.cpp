/*
 * Runs the scanner over files, built images and bytes in memory, and reduces the outcome to a
 * listing or a message that tests can compare. Images are written to a temporary directory and
 * take the path of files, while bytes go to the scanner directly. The listing functions let
 * exceptions through; the failure functions turn them into their text. The rest supplies a
 * standard image and counts, through /proc, what the process holds open.
 */
#include "scanner/scan_helpers.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "core/exception.h"
#include "scanner/dll_scanner.h"
#include "support/run_process.h"

namespace vintrel::test {

namespace fs = std::filesystem;

Listing ScanFile(const std::string& path)
{
    const TDLLScanner scanner(path);
    Listing listing;
    scanner.ForEachName([&](const TExportEntry& entry) { listing.emplace_back(entry.Name, entry.Index); });
    return listing;
}

std::string ScanFailure(const std::string& path, ExportTables tables)
{
    try {
        // Construction alone is tested. Exceptions of other types are not caught and fail the
        // calling test.
        const TDLLScanner scanner(path, tables);
    } catch (const Exception& failure) {
        return failure.what();
    }
    return "no failure";
}

namespace {

std::span<const unsigned char> AsBytes(const std::string& bytes)
{
    // The span does not own the bytes, so the string must outlive the scanner.
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

}  // namespace

Listing ScanBytes(const std::string& bytes)
{
    const TDLLScanner scanner(AsBytes(bytes));
    Listing listing;
    scanner.ForEachName([&](const TExportEntry& entry) { listing.emplace_back(entry.Name, entry.Index); });
    return listing;
}

std::string ScanBytesFailure(const std::string& bytes, ExportTables tables)
{
    try {
        const TDLLScanner scanner(AsBytes(bytes), tables);
    } catch (const Exception& failure) {
        return failure.what();
    }
    return "no failure";
}

Listing ScanImage(const PeImage& image)
{
    const TempDir dir;
    image.WriteTo(dir.File("image.dll"));
    return ScanFile(dir.File("image.dll"));
}

std::string ScanImageFailure(const PeImage& image, ExportTables tables)
{
    const TempDir dir;
    image.WriteTo(dir.File("image.dll"));
    return ScanFailure(dir.File("image.dll"), tables);
}

PeSection StandardSection()
{
    // Other tests rely on these three names, on their order and on the address 0x3000;
    // StandardListing() must change with them.
    return PeSection(0x3000, PeExportDirectory{{{"Open", 2}, {"Close", 0}, {"Read", 1}}, 5, 0x48});
}

Listing StandardListing()
{
    return {{"Open", 2}, {"Close", 0}, {"Read", 1}};
}

PeImage StandardImage(PeFormat format)
{
    return PeBuilder(format).AddSection(StandardSection()).Build();
}

std::uint32_t StandardRvaOf(const PeImage& image, std::size_t pos)
{
    // Holds for images whose first section lies at 0x3000: 0x48 bytes into its raw data gives
    // 0x3048.
    return static_cast<std::uint32_t>(pos - image.sections[0].rawData + StandardSection().virtualAddress);
}

namespace {

int DescriptorsOf(const fs::path& file)
{
    int count = 0;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code closedMeanwhile;
        // A descriptor closed in the meantime yields an empty path, which matches nothing.
        if (fs::read_symlink(fd.path(), closedMeanwhile) == file)
            ++count;
    }
    return count;
}

int MappingsOf(const fs::path& file)
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        // The leading blank keeps a longer path with the same ending from matching.
        if (line.ends_with(" " + file.string()))
            ++count;
    }
    return count;
}

}  // namespace

int OpenDescriptorCount()
{
    // Includes the descriptor of this iteration itself, which cancels out when two counts are
    // compared.
    const fs::directory_iterator fds("/proc/self/fd");
    return static_cast<int>(std::distance(fs::begin(fds), fs::end(fds)));
}

int OpenReferences(const std::string& path)
{
    // /proc shows resolved paths, so links are resolved first; this throws if the file does not
    // exist.
    const fs::path file = fs::canonical(path);
    return DescriptorsOf(file) + MappingsOf(file);
}

}  // namespace vintrel::test
