#pragma once

#include <span>
#include <string>

#include "scanner/dll_scanner.h"

namespace vintrel {

// A DLL's scanner whose failure names the file, for every front end: a file
// that cannot be opened keeps the file layer's words (they name its path);
// a file the scanner refuses is "<name> is not a DLL: <why>".
TDLLScanner ScanDllFile(const std::string& path, ExportTables tables = ExportTables::Names);
TDLLScanner ScanDllBytes(const std::string& fileName, std::span<const unsigned char> bytes);

}  // namespace vintrel
