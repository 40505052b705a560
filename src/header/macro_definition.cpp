/*
 * Splits a macro definition into name, parameters and body tokens, copying the texts first so that
 * clang's token array can be disposed of before they are sorted.
 */
#include "header/macro_definition.h"

#include "header/clang_text.h"

namespace vintrel {

MacroDefinition ReadMacro(CXTranslationUnit unit, CXCursor cursor)
{
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(cursor), &tokens, &count);
    std::vector<MacroToken> all;
    all.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        all.push_back({clang_getTokenKind(tokens[i]), TakeText(clang_getTokenSpelling(unit, tokens[i]))});
    clang_disposeTokens(unit, tokens, count);

    MacroDefinition macro;
    macro.name = TakeText(clang_getCursorSpelling(cursor));
    if (clang_Cursor_isMacroFunctionLike(cursor) == 0) {
        // Token 0 is the name; without any token the body stays empty.
        if (!all.empty())
            macro.body.assign(all.begin() + 1, all.end());
        return macro;
    }
    // all[0] is the name, all[1] the "(" that follows it at once.
    std::size_t next = 2;
    // For F(a, b) a+b the loop starts at a, passes the comma and stops at the ")" with index 5, so
    // the body starts at 6.
    for (; next < all.size() && all[next].text != ")"; ++next) {
        if (all[next].text == "...")
            macro.variadic = true;
        else if (all[next].text != ",")
            macro.parameters.push_back(all[next].text);
    }
    if (next < all.size())
        macro.body.assign(all.begin() + static_cast<std::ptrdiff_t>(next) + 1, all.end());
    return macro;
}

}  // namespace vintrel
