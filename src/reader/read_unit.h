#pragma once

#include <functional>
#include <string>
#include <vector>

#include "table/declaration_table.h"
#include "table/header_bindings.h"

namespace vintrel {

// Shows "UNIT not found" or "INTERFACE not found" to the user; called while
// the unit file is still open, after which ReadUnit returns normally.
using NoticeCallback = std::function<void(const std::string& notice)>;

// The headings a reading found no row for, by their export names.
struct UnitReadReport {
    std::vector<std::string> unfound;
    // The routines the unit's header macros gave it (see ReadMacroRoutines).
    std::vector<PascalRoutine> routines;
};

// Adds the routines read to the bindings, but those whose names are there.
void KeepMacroRoutines(HeaderBindings& bindings, std::vector<PascalRoutine> routines);

// Copies the kind and parameter text of every "Procedure" and "Function"
// heading of the unit's interface part into its row: the row holding the
// exact name of the "{ Exported as NAME }" line above the heading when there
// is one, else the row holding the heading's name (case ignored), else the
// row that the unit, as Vintrel writes it, declares under that identifier.
// The parameter text runs from the name to the heading's last ";", with the
// directives (cdecl, varargs, ...) that follow the parameters; comments and
// the unit's Const, Type and Var sections are passed over.
// Throws vintrel::Exception when the file cannot be opened or read, or with
// "Invalid source file" when it ends inside the interface walk; rows changed
// before a failure stay changed.
UnitReadReport ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice);

// The report's news for the user, or the empty text when every heading found
// its row: the count and the first names.
std::string UnfoundHeadingsNotice(const UnitReadReport& report);

}  // namespace vintrel
