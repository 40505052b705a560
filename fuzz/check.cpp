/*
 * Prints the broken rule to stderr and aborts, so no caller carries on after it.
 */
#include "check.h"

#include <cstdio>
#include <cstdlib>

namespace vintrel::fuzz {

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

}  // namespace vintrel::fuzz
