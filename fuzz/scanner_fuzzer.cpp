// The scanner on arbitrary file bytes: it either lists names or fails with
// its own exception, and never reads outside the file.

#include <cstring>

#include "check.h"
#include "core/exception.h"
#include "memory_file.h"
#include "scanner/dll_scanner.h"

using vintrel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vintrel::fuzz::MemoryFile file;
    file.Replace(data, size);
    try {
        const vintrel::TDLLScanner scanner(file.Path(), vintrel::ExportTables::NamesAndAddresses);
        // Every listed name and address has its own entry in its table.
        Check(scanner.NameCount() <= size / 4, "more names listed than the file has room for");
        Check(scanner.AddressCount() <= size / 4, "more addresses listed than the file has room for");
        scanner.ForEachName([](const vintrel::TExportEntry& entry) {
            Check(std::memchr(entry.Name.data(), 0, entry.Name.size()) == nullptr, "a name holds its zero byte");
        });
        for (std::size_t i = 0; i < scanner.AddressCount(); ++i) {
            const std::string_view forwarder = scanner.Address(i).Forwarder;
            Check(std::memchr(forwarder.data(), 0, forwarder.size()) == nullptr, "a forwarder holds its zero byte");
        }
    } catch (const vintrel::Exception&) {
        // A damaged file is refused with a message; that is the expected way out.
    }
    return 0;
}
