#pragma once

#include <map>
#include <string>
#include "table/doc_comment.h"

namespace vintrel {

// The checked states of the option boxes, read when a unit is built.
struct UnitOptions {
    bool UseExternal = true;  // external declarations, else the loader form
    bool UseIndex = false;    // index clauses (external form only)
    bool UseStdCall = false;  // the stdcall directive
    // "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}" after the Unit line, so the unit
    // compiles in any Free Pascal mode (Lazarus projects default to objfpc).
    bool UseFpcMode = false;
    // How the header's documentation is written before its declarations.
    DocForm Doc = DocForm::Plain;
    // Identifiers the user chose for exports, by export name (a binding
    // file's routine names); the others are made as ever.
    std::map<std::string, std::string> ChosenIdentifiers{};
};

}  // namespace vintrel
