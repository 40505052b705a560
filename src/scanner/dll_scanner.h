#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/mapped_file.h"
#include "scanner/pe_reader.h"

namespace vintrel {

// A name is a view into the mapped file, valid while its scanner lives: the
// names are copied once, by whoever keeps them, and not at all to be listed.
struct TExportEntry {
    std::string_view Name;  // raw bytes up to the terminating zero byte
    std::uint16_t Index;    // the name-ordinal array's entry, Base not added
};

// One slot of the export address table.
struct TExportAddress {
    std::uint32_t Rva;           // 0 for a slot that holds no export
    std::string_view Forwarder;  // "DLL.Name" when Rva lies inside the export directory, else empty
};

// What the scanner reads besides the name table. The address table is read
// only on request, so that a plain listing depends on no more of the file.
enum class ExportTables { Names, NamesAndAddresses };

// A read-only view of a PE file and the tables of its export directory. The
// constructor checks every table, name and forwarder against the file's
// bounds; afterwards the tables are read in place, without a list of them,
// and no read fails. A failed construction leaves nothing open.
class TDLLScanner {
public:
    explicit TDLLScanner(const std::string& path, ExportTables tables = ExportTables::Names);
    // The same for a file's bytes already in memory (a page in the browser
    // has no file system to map); the bytes must outlive the scanner.
    explicit TDLLScanner(std::span<const unsigned char> bytes, ExportTables tables = ExportTables::Names);

    // The entries of the name pointer table, in its order.
    std::size_t NameCount() const { return nameCount_; }
    TExportEntry Name(std::size_t i) const;

    template <class Visit>
    void ForEachName(Visit&& visit) const
    {
        for (std::size_t i = 0; i < nameCount_; ++i)
            visit(Name(i));
    }

    // The export address table, indexed like TExportEntry::Index; empty
    // unless read with ExportTables::NamesAndAddresses.
    std::size_t AddressCount() const { return addressCount_; }
    TExportAddress Address(std::size_t index) const;

    // The directory's ordinal base: an entry's ordinal is its Index plus this.
    // 0 when the file has no export directory, or no names unless the address
    // table was read.
    std::uint32_t fOrdinalBase = 0;
    // The file header's Machine field (0x14C for x86, 0x8664 for x64).
    std::uint16_t fMachine = 0;
    // The file header's Characteristics (0x2000 marks a DLL).
    std::uint16_t fCharacteristics = 0;

private:
    PeReader Reader() const { return PeReader(bytes_.data(), bytes_.size()); }
    void Scan(ExportTables tables);
    void FindExportDirectory(ExportTables tables);
    // Read the directory at file position `dirPos`.
    void ReadNameTables(std::int64_t dirPos);
    void ReadAddressTable(std::int64_t dirPos, std::int64_t dirSize);
    void CheckEveryEntry() const;
    bool IsForwarder(std::int64_t rva) const { return rva != 0 && dirRva_ <= rva && rva < dirRva_ + dirSize_; }

    // The file's view when the scanner opened it; bytes_ is what it reads.
    std::unique_ptr<const MappedFile> file_;
    std::span<const unsigned char> bytes_;

    // The tables are taken to lie in the directory's own section, so one
    // delta turns each of their RVAs into a file position.
    std::int64_t delta_ = 0;
    std::int64_t dirRva_ = 0;
    std::int64_t dirSize_ = 0;
    std::int64_t nameTable_ = 0;
    std::int64_t ordinalTable_ = 0;
    std::size_t nameCount_ = 0;
    std::int64_t addressTable_ = 0;
    std::size_t addressCount_ = 0;
};

}  // namespace vintrel
