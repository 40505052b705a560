#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "table/workspace.h"

namespace vintrel::test {

struct TableRow {
    std::string kind;
    std::string name;
    std::string index;
    std::string parms;
};

// A workspace as an open of `fileName` leaves it, with `rows` as data rows
// 1, 2, ... and the header in row 0.
Workspace MakeWorkspace(const std::string& fileName, const std::vector<TableRow>& rows);

// FOO.DLL with a function, a procedure, an unset row, a parameterless
// function and a comment: Alpha, Beta, Delta, Epsilon, Gamma.
Workspace FooWorkspace();

// The lines each followed by CR LF, as a unit holds them.
std::string UnitLines(std::initializer_list<std::string_view> lines);

// The lines of a unit text, without their CR LF.
std::vector<std::string> SplitUnitLines(const std::string& unit);

}  // namespace vintrel::test
