// The library behind the generated FOO unit. Each routine's result depends
// on the calls before it, so a call that reaches the wrong routine shows.

namespace {
int betaCalls = 0;
}

extern "C" {

int Alpha(int a, const char** b)
{
    *b = "alpha";
    return 2 * a + betaCalls;
}

void Beta()
{
    ++betaCalls;
}

int Epsilon()
{
    return 1000 + betaCalls;
}

// Free Pascal on ELF imports "external ... index N" (N > 0) as the symbol
// _index_N; these are the library's indexes 1 and 3 of the FOO table.
void _index_1() __attribute__((alias("Beta")));
int _index_3() __attribute__((alias("Epsilon")));

}
