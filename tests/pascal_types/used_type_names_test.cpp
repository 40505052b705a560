#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pascal_types/used_type_names.h"

namespace vintrel {
namespace {

struct Case {
    std::string parms;
    std::vector<std::string> types;
};

// Each case is a heading's text as a row holds it: the types come out as the
// compiler would look them up, and nothing else a heading holds passes for one.
TEST(UsedTypeNames, EachParametersTypeAndTheResultsAndNothingElse)
{
    const Case cases[] = {
        {"(a: LongInt; var b: PByte):Cardinal; cdecl;", {"LongInt", "PByte", "Cardinal"}},
        {"(const a, b: Integer; out c: Double; constref d: Word)", {"Integer", "Double", "Word"}},
        // Untyped parameters name no type.
        {"(var x; const y; out z)", {}},
        {"(args: array of const): Integer", {"Integer"}},
        {"(values: array of PAnsiChar)", {"PAnsiChar"}},
        // A default value is no type, even with ":" or ";" in a string.
        {"(a: Integer = 5; s: AnsiString = 'a;b: c')", {"Integer", "AnsiString"}},
        {"(p: TPair = (1, 2); q: Single)", {"TPair", "Single"}},
        // A unit answers for what it is asked by name.
        {"(h: Windows.HWND):System.Integer", {}},
        {"(a {: Fake}: Word (* : Other *)) // :Tail", {"Word"}},
        {":PWideChar; stdcall;", {"PWideChar"}},
        {"(p: Pointer)\r\n  :Single; cdecl; varargs;", {"Pointer", "Single"}},
        {"; cdecl;", {}},
        {"", {}},
        // The words of the heading's directives are no types.
        {"(a: Byte); stdcall; overload; deprecated 'use b';", {"Byte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parms);
        const std::vector<std::string_view> found = UsedTypeNames(c.parms);
        EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.types);
    }
}

}  // namespace
}  // namespace vintrel
