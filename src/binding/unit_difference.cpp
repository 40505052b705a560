/*
 * Describes how two texts of a unit differ. Both are cut into lines, which are then compared in
 * two ways: by count, whatever their order, and in step, to find where they first part. The lines
 * are views into the caller's texts, so nothing is copied until a sentence is built.
 */
#include "binding/unit_difference.h"

#include <algorithm>
#include <unordered_map>

namespace vintrel {

namespace {

// A unit's lines without their line ends (CR LF, or LF in a unit edited by hand).
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// How many of `lines` the other side does not hold (as many times).
int Unmatched(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& other)
{
    std::unordered_map<std::string_view, int> held;
    for (const std::string_view line : other)
        ++held[line];
    int unmatched = 0;
    // Each match uses up one held copy: with "end;" twice here and once in `other`, the second
    // finds 0 left and counts as unmatched.
    for (const std::string_view line : lines)
        if (held[line]-- <= 0)
            ++unmatched;
    return unmatched;
}

std::string Quoted(const std::vector<std::string_view>& lines, std::size_t at)
{
    return at < lines.size() ? "\"" + std::string(lines[at]) + "\"" : std::string("its end");
}

}  // namespace

std::vector<std::string> UnitDifferenceLines(std::string_view onDisk, std::string_view madeNow)
{
    if (onDisk == madeNow)
        return {};
    const std::vector<std::string_view> old = Lines(onDisk);
    const std::vector<std::string_view> now = Lines(madeNow);
    const std::size_t common = std::min(old.size(), now.size());
    // When the shorter text is the start of the longer, `at` stops at `common`, one past its last
    // line, and Quoted says "its end" for it.
    std::size_t at = std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(common), now.begin()).first -
                     old.begin();
    // The bytes are known to differ here, so equal lines leave only CR LF against LF or a missing
    // last line end.
    if (at == common && old.size() == now.size())
        return {"the lines are the same, their line ends differ"};
    return {std::to_string(Unmatched(old, now)) + " lines of the unit on disk are not in the unit made now, " +
                std::to_string(Unmatched(now, old)) + " lines of the unit made now are not on disk",
            "first difference at line " + std::to_string(at + 1) + ": on disk " + Quoted(old, at) + ", made now " +
                Quoted(now, at)};
}

}  // namespace vintrel
