#pragma once

#include <clang-c/Index.h>

#include <map>
#include <string>
#include <vector>

namespace vintrel {

// The compiler's errors in a parsed header, each also by the place it points
// to, so a declaration that one points into can be told.
class CompilerErrors {
public:
    // Throws vintrel::Exception for a fatal error or more errors than the
    // compiler's default limit, with the first error, which tells more than
    // "too many errors". Errors in the main file from `ignoredFrom` on (text
    // appended to the header) are not the header's.
    CompilerErrors(CXTranslationUnit unit, const std::string& path, unsigned ignoredFrom);

    // "FILE:LINE:COLUMN: error: message", in the compiler's order.
    const std::vector<std::string>& All() const { return texts_; }
    // The first error pointing inside the cursor's source range (where a
    // macro was expanded, for a place inside a macro), or empty.
    std::string FirstIn(CXCursor cursor) const;
    // Why a function's declaration cannot be trusted, or empty: the first
    // error inside it, or inside a typedef of its result or parameters that
    // clang marks invalid (its type then recovered as int).
    std::string FirstInFunction(CXCursor function) const;

private:
    std::vector<std::string> texts_;
    // For each file, the errors' offsets with their indices into texts_.
    std::map<CXFile, std::multimap<unsigned, std::size_t>> places_;
};

}  // namespace vintrel
