#pragma once

#include <clang-c/Index.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "table/doc_comment.h"

namespace vintrel {

// Finds the comment that documents a declaration of the user's headers in
// the header's own text: libclang's comment lookup knows Doxygen's comments
// only, and zlib's and most C libraries' are plain. In order:
// - Doxygen's "///<" or "/**<" on the declaration's line, after it;
// - a comment directly before it, with no blank line between, that starts a
//   line of its own (sqlite's, libgpg-error's, Doxygen's blocks);
// - any other comment after it on its line (a field's or a constant's);
// - a comment on the line after it that a blank line (or the file's end)
//   parts from what follows (zlib's).
class DocComments {
public:
    explicit DocComments(CXTranslationUnit unit) : unit_(unit) {}
    // Nothing for a declaration of a system header.
    DocLines Of(CXCursor cursor) const;

private:
    std::string_view Contents(CXFile file) const;

    CXTranslationUnit unit_;
    // libclang finds a file's text by a walk over every file and macro
    // expansion of the parse, so each file's is looked up once.
    mutable std::unordered_map<CXFile, std::string_view> contents_;
};

// A comment's text (with its marks: "/* */", "//", Doxygen's "/**", "///<"
// ...) as DocLines: without the marks, a " * " gutter and the indentation its
// lines share, trailing blanks and blank lines at either end.
DocLines CleanComment(std::string_view comment);

// Doxygen's "\param NAME" and "@param NAME" lines name the Pascal parameter:
// each of `cNames` becomes the `pascalNames` entry at its place.
void RenameDocParameters(DocLines& doc, const std::vector<std::string>& cNames,
                         const std::vector<std::string>& pascalNames);

}  // namespace vintrel
