// The floor of "list the export names": map the file, walk the name table,
// format "INDEX<TAB>NAME" lines into one fixed 64 KiB buffer and write it
// whenever the next line would not fit. It keeps no list and checks nothing
// but the output buffer's room, so it is what the hardware allows for the
// job, not a tool.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstring>

#include "scanner/pe_layout.h"

namespace {

namespace pe = vintrel::pe;

const unsigned char* image;

constexpr std::size_t kOutputSize = 1 << 16;
char output[kOutputSize];
std::size_t used = 0;

void Flush()
{
    for (std::size_t done = 0; done < used;) {
        const ssize_t written = write(1, output + done, used - done);
        if (written <= 0)
            _exit(1);
        done += static_cast<std::size_t>(written);
    }
    used = 0;
}

// "INDEX<TAB>NAME<LF>"; a line longer than the whole buffer goes out in pieces.
void Line(std::uint16_t index, const char* name, std::size_t length)
{
    constexpr std::size_t kIndexAndTab = 6;
    if (kOutputSize - used < kIndexAndTab + length + 1)
        Flush();
    used = static_cast<std::size_t>(std::to_chars(output + used, output + used + 5, index).ptr - output);
    output[used++] = '\t';
    while (length > kOutputSize - used) {
        const std::size_t part = kOutputSize - used;
        std::memcpy(output + used, name, part);
        used += part;
        name += part;
        length -= part;
        Flush();
    }
    std::memcpy(output + used, name, length);
    used += length;
    output[used++] = '\n';
}

std::uint32_t U32(std::size_t pos)
{
    std::uint32_t value;
    std::memcpy(&value, image + pos, sizeof value);
    return value;
}

std::uint16_t U16(std::size_t pos)
{
    std::uint16_t value;
    std::memcpy(&value, image + pos, sizeof value);
    return value;
}

// The file position of an RVA, through the section that holds it.
std::size_t FilePosition(std::uint32_t rva, std::size_t sectionTable, unsigned sections)
{
    for (unsigned i = 0; i < sections; ++i) {
        const std::size_t header = sectionTable + pe::kSectionHeaderSize * i;
        const std::uint32_t va = U32(header + pe::kVirtualAddress);
        if (va <= rva && rva < va + U32(header + pe::kSizeOfRawData))
            return rva - va + U32(header + pe::kPointerToRawData);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    fstat(fd, &info);
    image = static_cast<const unsigned char*>(mmap(nullptr, info.st_size, PROT_READ, MAP_PRIVATE, fd, 0));

    const std::size_t pe = U32(pe::kPeHeaderPosition);
    const bool pe32Plus = U16(pe + pe::kMagic) == pe::kPe32PlusMagic;
    const std::size_t sectionTable = pe + pe::kOptionalHeader + U16(pe + pe::kSizeOfOptionalHeader);
    const std::uint32_t dirRva = U32(pe + (pe32Plus ? pe::kPe32PlusExportDirectory : pe::kPe32ExportDirectory));
    const std::size_t dir = FilePosition(dirRva, sectionTable, U16(pe + pe::kNumberOfSections));
    const std::int64_t delta = static_cast<std::int64_t>(dir) - dirRva;
    const std::uint32_t count = U32(dir + pe::kNumberOfNames);
    const std::size_t names = U32(dir + pe::kAddressOfNames) + delta;
    const std::size_t ordinals = U32(dir + pe::kAddressOfNameOrdinals) + delta;

    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(image + U32(names + 4 * i) + delta);
        Line(U16(ordinals + 2 * i), name, std::strlen(name));
    }
    Flush();
    return 0;
}
