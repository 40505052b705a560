#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "table/doc_comment.h"

namespace vintrel {
namespace {

// The XML form read back: the block Build writes gives the documentation it
// was written from, and a line a user typed outside every tag is kept as
// text, where it used to be appended to an entry that did not exist.
TEST(DocOfCommentLines, XmlBlocksComeBackAndStrayLinesAreKeptAsText)
{
    const DocLines doc = {"Packs the data.", "\\param level how hard", "\\return the size"};
    const std::vector<std::string> written = DocCommentLines(doc, DocForm::Xml, " ");
    const std::vector<std::string_view> lines(written.begin(), written.end());
    EXPECT_EQ(DocOfCommentLines(lines, " "), doc);

    EXPECT_EQ(DocOfCommentLines({" /// typed by hand", " /// <returns>the size</returns>"}, " "),
              (DocLines{"typed by hand", "\\return the size"}));
}

}  // namespace
}  // namespace vintrel
