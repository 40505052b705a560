#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "generator/pascal_text.h"

namespace vintrel {
namespace {

// Each piece holds at most 255 characters of the text, whatever its source
// length (doubled quotes, #N).
TEST(PascalText, LongTextIsWrittenInPiecesOf255Characters)
{
    const std::string a255(255, 'a');
    const std::string q255(255, '\'');
    const std::pair<std::string, std::string> cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {a255, "'" + a255 + "'"},
        {a255 + "b", "'" + a255 + "' + 'b'"},
        {a255 + a255 + "c;", "'" + a255 + "' + '" + a255 + "' + 'c'#59"},
        {q255 + "'", "'" + q255 + q255 + "' + ''''"},
        {std::string(254, 'a') + ",x", "'" + std::string(254, 'a') + "'#44 + 'x'"},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(PascalStringInPieces(text), pieces) << text.size();
}

}  // namespace
}  // namespace vintrel
