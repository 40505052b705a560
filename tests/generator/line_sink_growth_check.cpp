// The line sink's growth under the standard library this program is built
// with (CMake builds it with clang and LLVM's libc++): a plain program, as
// GoogleTest is built for the system's own library.
#include <cstdio>

#include "line_sink_growth.h"

int main()
{
    const vintrel::test::SinkGrowth growth = vintrel::test::GrowSinkLineByLine(65535);
    std::printf("%zu moves of the buffer for %zu bytes\n", growth.moves, growth.bytes);
    return vintrel::test::GrewGeometrically(growth) ? 0 : 1;
}
