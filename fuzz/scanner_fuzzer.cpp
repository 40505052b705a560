// The scanner on arbitrary file bytes, reading the names alone and with the
// address table: it either lists them or fails with its own exception, and
// never reads outside the file.

#include <cstring>

#include "check.h"
#include "core/exception.h"
#include "memory_file.h"
#include "scanner/dll_scanner.h"

using vintrel::fuzz::Check;

namespace {

void CheckNoZeroByte(std::string_view text, const char* failure)
{
    // An empty view may hold no pointer, which memchr must not get.
    Check(text.empty() || std::memchr(text.data(), 0, text.size()) == nullptr, failure);
}

void Scan(const std::string& path, std::size_t size, vintrel::ExportTables tables)
{
    try {
        const vintrel::TDLLScanner scanner(path, tables);
        // Every listed name and slot has its own entry in its table.
        Check(scanner.NameCount() <= size / 4, "more names listed than the file has room for");
        Check(scanner.AddressCount() <= size / 4, "more slots listed than the file has room for");
        scanner.ForEachName(
            [](const vintrel::TExportEntry& entry) { CheckNoZeroByte(entry.Name, "a name holds its zero byte"); });
        for (std::size_t i = 0; i < scanner.AddressCount(); ++i)
            CheckNoZeroByte(scanner.Address(i).Forwarder, "a forwarder holds its zero byte");
    } catch (const vintrel::Exception&) {
        // A damaged file is refused with a message; that is the expected way out.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vintrel::fuzz::MemoryFile file;
    file.Replace(data, size);
    Scan(file.Path(), size, vintrel::ExportTables::Names);
    Scan(file.Path(), size, vintrel::ExportTables::NamesAndAddresses);
    return 0;
}
