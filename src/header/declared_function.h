#pragma once

#include <string>
#include <vector>

#include "table/doc_comment.h"

namespace vintrel {

// How a routine passes its arguments, as the header declares it for the
// target: on 64-bit Windows, where mingw-w64 defines __stdcall away, every
// routine is Cdecl but those of a convention of their own (vectorcall).
enum class CallingConvention { Cdecl, StdCall, Other };

struct DeclaredParameter {
    std::string name;        // the header's name; empty when unnamed
    std::string pascalType;  // a type of the System unit
    std::string typedefName{};  // the user's typedef it is written as, if any (PascalType's)
};

// A function the header declares, with its types already in Pascal. A
// function that cannot be declared soundly keeps the reason in `problem`.
struct DeclaredFunction {
    std::string name;
    std::vector<DeclaredParameter> parameters;
    std::string resultType;  // empty for a void result
    std::string resultTypedef;  // the user's typedef the result is written as, if any
    // The size of a record returned by value, 0 for any other result.
    long long resultRecordBytes = 0;
    CallingConvention convention = CallingConvention::Cdecl;
    bool variadic = false;
    // The bytes the parameters take on the stack, each rounded up to 4: the N
    // of a 32-bit stdcall export's "@N".
    unsigned stackBytes = 0;
    std::string problem;
    // The compiler's first error in one of its declarations (see
    // CompilerErrors::FirstInFunction): such a function is never filled.
    std::string error;
    // Every declaration lies in clang's or mingw-w64's own headers.
    bool systemHeadersOnly = true;
    // The file name (no folder) of the first of the user's headers that declares it.
    std::string header;
    // The header's own types its parameters and result use.
    std::vector<std::string> needs;
    // The header's documentation of it, its \param lines naming the Pascal
    // parameters.
    DocLines doc;
};

}  // namespace vintrel
