#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

// What differs between a unit on disk and the unit made now, as sentences
// without a full stop: how many lines each has that the other lacks, and the
// first line where they part, both texts. Empty when the bytes are equal.
std::vector<std::string> UnitDifferenceLines(std::string_view onDisk, std::string_view madeNow);

}  // namespace vintrel
