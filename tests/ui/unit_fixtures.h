#pragma once

#include <string>
#include <utility>
#include <vector>

#include "table/workspace.h"

namespace vintrel::test {

// Kind and parameter text for rows of the Tools.dll table.
struct RowDeclaration {
    int row;
    std::string kind;
    std::string parms;
};

// The unit the library writes for Tools.dll with these declarations.
std::string ToolsUnit(const std::vector<RowDeclaration>& declarations);

// The table of `table` after the library reads `unitFile` into a copy.
DeclarationTable ReadIntoCopy(const DeclarationTable& table, const std::string& unitFile);

}  // namespace vintrel::test
