#pragma once

#include "header/import_header.h"

namespace vintrel {

// What the header module (a plugin that links libclang, so that the programs
// load libclang and LLVM only when a header is read) gives the front ends.
struct HeaderModule {
    // The version of Vintrel the plugin was built with: a plugin of another
    // build may have other types behind these pointers.
    const char* version;
    decltype(&vintrel::ImportHeader) ImportHeader;
    decltype(&vintrel::ReportLines) ReportLines;
};

// The plugin's one exported function, found by name with dlsym.
inline constexpr const char* HeaderModuleEntryName = "vintrel_header_module";
using HeaderModuleEntry = const HeaderModule* (*)();

}  // namespace vintrel
