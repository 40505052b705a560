#pragma once

#include <functional>
#include <string>

#include "table/declaration_table.h"

namespace vintrel {

using WarningCallback = std::function<void(const std::string& warning)>;

// Applies a declarations list: lines "KIND<TAB>NAME<TAB>PARMS" (LF or CR LF;
// empty lines and lines beginning with "#" are skipped; PARMS may be left out).
// Each line sets the kind and parameter text of the row MatchName gives for
// NAME: the one holding it exactly, else the first with case ignored, with a
// warning when several do.
// A malformed line throws "PATH:LINE: reason" before any row is changed; a
// name no row holds is reported as a warning and skipped.
void ApplyDeclarations(DeclarationTable& table, const std::string& path, const WarningCallback& warn);

}  // namespace vintrel
