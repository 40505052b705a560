#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vintrel {

// Where the first byte of `text` at or after `from` that is one of `Stops`
// stands, or text.size() when there is none. The bytes a scan of a unit
// stops at (line ends, brackets, quotes, comment openings) are looked for in
// one pass, sixteen bytes at a time where the machine compares as many at
// once, rather than in a pass for each.
template <char... Stops>
std::size_t FirstOf(std::string_view text, std::size_t from);

namespace byte_search_detail {

template <char... Stops>
bool IsStop(char c)
{
    return ((c == Stops) || ...);
}

#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
inline constexpr bool CompareSixteen = std::endian::native == std::endian::little;
#else
inline constexpr bool CompareSixteen = false;
#endif

// Sixteen bytes compared with every stop at once; gives the place of the
// first stop, or where fewer than sixteen bytes are left.
template <char... Stops>
std::size_t FirstOfBySixteen(std::string_view text, std::size_t at)
{
    using Chunk = char __attribute__((vector_size(16)));
    for (; at + sizeof(Chunk) <= text.size(); at += sizeof(Chunk)) {
        Chunk chunk;
        std::memcpy(&chunk, text.data() + at, sizeof chunk);
        const auto hits = ((chunk == Stops) | ...);
        // A hit is a byte of all ones; the lowest of the little-endian halves comes first.
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if (halves[0] != 0)
            return at + static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
        if (halves[1] != 0)
            return at + 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
    }
    return at;
}

}  // namespace byte_search_detail

template <char... Stops>
std::size_t FirstOf(std::string_view text, std::size_t from)
{
    using namespace byte_search_detail;
    if constexpr (CompareSixteen) {
        std::size_t at = FirstOfBySixteen<Stops...>(text, from);
        while (at < text.size() && !IsStop<Stops...>(text[at]))
            ++at;
        return at;
    } else {
        // One memchr for each stop, each bounded by the first found so far.
        std::size_t first = text.size();
        for (const char stop : {Stops...}) {
            if (const void* found = first > from ? std::memchr(text.data() + from, stop, first - from) : nullptr)
                first = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        }
        return first;
    }
}

}  // namespace vintrel
