#pragma once

#include <string_view>
#include <vector>

namespace vintrel {

// The names of the types a routine's parameter text uses, in their order:
// each parameter's type ("Integer" of "(var a, b: Integer = 0)", "PByte" of
// "array of PByte") and the result's (":LongInt"). Left out: untyped
// parameters, "array of const", names qualified by a unit ("Windows.DWORD",
// which that unit answers for), comments, strings and the directives after
// the heading. Each name is a view into `parms`.
std::vector<std::string_view> UsedTypeNames(std::string_view parms);

// The same for many texts, with its buffers kept from one text to the next.
class TypeNameScanner {
public:
    // Valid until the next call.
    const std::vector<std::string_view>& Scan(std::string_view parms);

private:
    std::vector<std::string_view> tokens_;
    std::vector<std::string_view> names_;
};

}  // namespace vintrel
