#include "table/scan_dll.h"

#include "core/exception.h"
#include "platform/mapped_file.h"
#include "scanner/pe_reader.h"
#include "table/load_dll.h"

namespace vintrel {

namespace {

// The scanner's own message says what is wrong but not with which file. A
// damaged image's message names the structure at fault; the name goes before.
template <typename MakeScanner>
TDLLScanner Named(const std::string& path, MakeScanner makeScanner)
{
    try {
        return makeScanner();
    } catch (const Exception& error) {
        const std::string why = error.what();
        const std::string name = FileNamePart(path);
        throw Exception(why.starts_with(DamagedPeFile) ? name + ": " + why : name + " is not a DLL: " + why);
    }
}

}  // namespace

TDLLScanner ScanDllFile(const std::string& path, ExportTables tables)
{
    // A file that cannot be opened is no statement about its content.
    { const FileHandle readable(path); }
    return Named(path, [&] { return TDLLScanner(path, tables); });
}

TDLLScanner ScanDllBytes(const std::string& fileName, std::span<const unsigned char> bytes)
{
    return Named(fileName, [&] { return TDLLScanner(bytes); });
}

}  // namespace vintrel
