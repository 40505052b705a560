#pragma once

#include <functional>
#include <string>
#include <vector>

#include "table/declaration_table.h"
#include "table/workspace.h"

namespace vintrel {

// Shows "UNIT not found" or "INTERFACE not found" to the user; called while
// the unit file is still open, after which ReadUnit returns normally.
using NoticeCallback = std::function<void(const std::string& notice)>;

// What a reading did: the headings it found no row for, by their export
// names, whether it reached the interface, and how many headings it placed.
struct UnitReadReport {
    std::vector<std::string> unfound;
    // The names of the constants, types and routines made from macros of a
    // unit Vintrel wrote that could not be taken back.
    std::vector<std::string> unread;
    // Headings found but not read, as a conditional stands inside them or
    // they declare their routine again with another text (once per branch
    // of a conditional): their rows keep what they had.
    std::vector<std::string> notRead;
    bool interfaceFound = false;
    int placed = 0;
    std::string unitName;  // the identifier after "unit"
    // The Const and Type sections of a unit Vintrel wrote from a header, and
    // the routines its macros gave it (see MacroRoutineReader).
    HeaderBindings sections;
};

// Copies the kind and parameter text of every procedure and function heading
// (keywords in any letter case) of the unit's interface part into its row: the row holding the
// exact name of the "{ Exported as NAME }" line above the heading when there
// is one, else the row holding the heading's name (case ignored), else the
// row that the unit, as Vintrel writes it, declares under that identifier.
// The parameter text runs from the name to the heading's last ";", with the
// directives (cdecl, varargs, ...) that follow the parameters, less a
// hand-written unit's import clauses (external, name, index, delayed);
// comments and the unit's Const, Type and Var sections are passed over. A
// heading with a conditional among its directives, or declared again with
// another text (once per branch), leaves its row as it was and is reported;
// but a heading declared once per machine (branches on WIN64, CPUX64, CPU386
// or SizeOf(Pointer)) gives the row win64's text and the report's sections
// win32's. Lines end at CR LF, CR or LF.
// Throws vintrel::Exception when the file cannot be opened or read, or with
// "Invalid source file" when it ends inside the interface walk; rows changed
// before a failure stay changed.
UnitReadReport ReadUnit(DeclarationTable& table, const std::string& fileName, const NoticeCallback& notice);

// The same into the workspace's table; a unit that brings Const and Type
// sections (or macros' routines) back replaces the workspace's with them, so
// that Build writes the unit they came from again; the win32 texts of
// headings per machine replace the workspace's in any case.
UnitReadReport ReadUnit(Workspace& workspace, const std::string& fileName, const NoticeCallback& notice);

// The report's news for the user, or the empty text when every heading found
// its row: the count and the first names, with control characters as #N so
// that the news stays one line; and, when the interface was read but no
// heading placed, that nothing was read; then the count and the first names
// of the unit's own declarations that were not read.
std::string UnfoundHeadingsNotice(const UnitReadReport& report);

// The window's and the page's notice after a Read that left headings out:
// how many rows got their texts, then UnfoundHeadingsNotice; empty when that is.
std::string ReadNotice(const UnitReadReport& report);

}  // namespace vintrel
