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
        const vintrel::TDLLScanner scanner(file.Path());
        // Every listed name has its own 4-byte entry in the name pointer table.
        Check(scanner.fExports.size() <= size / 4, "more names listed than the file has room for");
        for (const vintrel::TExportEntry& entry : scanner.fExports)
            Check(std::memchr(entry.Name.data(), 0, entry.Name.size()) == nullptr, "a name holds its zero byte");
    } catch (const vintrel::Exception&) {
        // A damaged file is refused with a message; that is the expected way out.
    }
    return 0;
}
