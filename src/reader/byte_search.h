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

using Chunk = signed char __attribute__((vector_size(16)));

inline Chunk ChunkAt(const char* bytes)
{
    Chunk chunk;
    std::memcpy(&chunk, bytes, sizeof chunk);
    return chunk;
}

// Sixteen zeros, then sixteen bytes of all ones: the sixteen from 16 - n
// on mask off a chunk's first n bytes.
inline constexpr char SkipMask[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// The place of the first byte of `hits` that is all ones, or 16 when none
// is: the lowest of the little-endian halves comes first.
inline std::size_t FirstHit(const Chunk& hits)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    if (halves[0] != 0)
        return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
    if (halves[1] != 0)
        return 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
    return sizeof(Chunk);
}

// The first byte at or after `at` that `hitsOf` marks in its chunk, or the
// text's size; the text holds at least sixteen bytes, so its last ones are
// looked at as the last sixteen, less those looked at before.
template <class HitsOf>
std::size_t FirstHitBySixteen(std::string_view text, std::size_t at, HitsOf hitsOf)
{
    for (; at + sizeof(Chunk) <= text.size(); at += sizeof(Chunk)) {
        if (const std::size_t hit = FirstHit(hitsOf(ChunkAt(text.data() + at))); hit < sizeof(Chunk))
            return at + hit;
    }
    if (at == text.size())
        return at;
    const std::size_t last = text.size() - sizeof(Chunk);
    const Chunk unseen = ChunkAt(SkipMask + sizeof(Chunk) - (at - last));
    return last + FirstHit(hitsOf(ChunkAt(text.data() + last)) & unseen);
}

}  // namespace byte_search_detail

template <char... Stops>
std::size_t FirstOf(std::string_view text, std::size_t from)
{
    using namespace byte_search_detail;
    if constexpr (CompareSixteen) {
        if (text.size() >= sizeof(Chunk))
            return FirstHitBySixteen(text, from, [](const Chunk& chunk) { return ((chunk == Stops) | ...); });
        while (from < text.size() && !IsStop<Stops...>(text[from]))
            ++from;
        return from;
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
