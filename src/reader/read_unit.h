#pragma once

#include <functional>
#include <string>

#include "table/declaration_table.h"

namespace vintrel {

// Shows "UNIT not found" or "INTERFACE not found" to the user; called while
// the unit file is still open, after which ReadUnit returns normally.
using NoticeCallback = std::function<void(const std::string& notice)>;

// Copies the kind and parameter text of every "Procedure" and "Function"
// heading of the unit's interface part into the row holding that name, or
// else into the row that the unit, as Vintrel writes it, declares under
// that identifier.
// Throws vintrel::Exception when the file cannot be opened or read, or with
// "Invalid source file" when it ends inside the interface walk; rows changed
// before a failure stay changed.
void ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice);

}  // namespace vintrel
