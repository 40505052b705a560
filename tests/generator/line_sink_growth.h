#pragma once

#include <bit>
#include <cstddef>

#include "generator/line_sink.h"

namespace vintrel::test {

struct SinkGrowth {
    std::size_t moves = 0;     // times the buffer moved to a new allocation
    std::size_t bytes = 0;     // the text's final size
};

// Adds `lines` declaration-sized lines one by one, as the generator does, and
// counts the buffer's moves. Shared by the ordinary test and the check built
// with LLVM's libc++, whose reserve() allocates exactly what it is asked for.
inline SinkGrowth GrowSinkLineByLine(std::size_t lines)
{
    LineSink sink;
    SinkGrowth growth;
    const char* buffer = sink.Text().data();
    for (std::size_t i = 0; i < lines; ++i) {
        sink.AddLine("  Procedure RoutineWithALongishName(A: Integer; var B: PChar); stdcall;");
        if (sink.Text().data() != buffer) {
            ++growth.moves;
            buffer = sink.Text().data();
        }
    }
    growth.bytes = sink.Text().size();
    return growth;
}

// Geometric growth moves the buffer at most once for each doubling of the text.
inline bool GrewGeometrically(const SinkGrowth& growth)
{
    return growth.moves <= static_cast<std::size_t>(std::bit_width(growth.bytes));
}

}  // namespace vintrel::test
