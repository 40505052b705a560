#pragma once

#include <string_view>

#include "table/declaration_table.h"

namespace vintrel {

enum class SearchDirection { Forward, Backward };

// True when `name` holds `text`, the case of letters ignored as the table's
// FindRow ignores it.
bool ContainsFolded(std::string_view name, std::string_view text);

// The first data row, starting at `from` and going the given way round the
// table (past the last row to the first, or back), whose name holds `text`;
// -1 when there is none or `text` is empty.
int FindNameContaining(const DeclarationTable& table, std::string_view text, int from, SearchDirection direction);

}  // namespace vintrel
