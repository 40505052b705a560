#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"
#include "scanner/pe_reader.h"

namespace vintrel {

// A name is a view into the mapped file, valid while its scanner lives: the
// names are copied once, by whoever keeps them, and not at all to be listed.
struct TExportEntry {
    std::string_view Name;  // raw bytes up to the terminating zero byte
    std::uint16_t Index;    // the name-ordinal array's entry, Base not added
};

// A read-only view of a PE file and the names in its export directory. All
// work happens in the constructor; a failed construction leaves nothing open.
class TDLLScanner {
public:
    explicit TDLLScanner(const std::string& path);

    // Lists the names of the export directory at file position `dirPos`
    // whose RVA is `dirRva`.
    void ReadExports(std::int64_t dirPos, std::int32_t dirRva);

    // In the order of the directory's name pointer table.
    std::vector<TExportEntry> fExports;
    // The directory's ordinal base: an entry's ordinal is its Index plus this.
    // 0 when the file has no export directory or no names.
    std::uint32_t fOrdinalBase = 0;

private:
    PeReader Reader() const { return PeReader(fBase.Data(), fBase.Size()); }
    void FindExportDirectory();

    // Declared in acquisition order, so destruction releases the view, then
    // the mapping, then the file.
    FileHandle fFile;
    FileMapping fMapping;
    MappedView fBase;
};

}  // namespace vintrel
