#include "generator/line_sink.h"

#include <algorithm>
#include <optional>

namespace vintrel {

namespace {

// A text is measured in stretches of this many characters; the k-th stretch
// ends at the k-th window, where the search for a break place starts.
constexpr std::size_t WindowWidth = 127;
constexpr std::string_view Break = "\r\n ";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view BreakCharacters = ",;";

}  // namespace

// The breaks only ever go in at or before a window, so every window stays at
// the same place in the caller's text: window k looks at its (127 * k)-th
// character. That lets the result be built in one pass over `text`, copying
// up to each break place instead of inserting into a growing copy.
//
// Several windows may pick the same "," or ";" (none stands between them);
// each adds its own break there, which leaves a line holding one blank.
//
// A window with no "," or ";" at or before it, back to the start of the text,
// gets no break: the line runs on to a later window that has a break place.
// A break pushed forward past the window could reach past the next window
// and tear the windows from their places in the text.
void LineSink::AddLine(std::string_view text)
{
    MakeRoom(text.size() + (text.size() / WindowWidth) * Break.size() + LineEnd.size());

    std::size_t copied = 0;   // characters of `text` already appended
    std::size_t searched = 0; // characters of `text` already searched for break places
    std::optional<std::size_t> breakPlace;  // index of the last "," or ";" searched
    for (std::size_t window = WindowWidth; text.size() > window; window += WindowWidth) {
        const std::size_t found = text.substr(searched, window - searched).find_last_of(BreakCharacters);
        if (found != std::string_view::npos)
            breakPlace = searched + found;
        searched = window;
        if (!breakPlace)
            continue;
        const std::size_t end = *breakPlace + 1;
        text_.append(text.substr(copied, end - copied));
        copied = end;
        text_.append(Break);
    }
    text_.append(text.substr(copied));
    text_.append(LineEnd);
}

// Doubles at least: a reserve() of just the line would, in a library that
// allocates exactly what reserve asks for (LLVM's libc++), copy the whole
// unit on every line.
void LineSink::MakeRoom(std::size_t bytes)
{
    const std::size_t needed = text_.size() + bytes;
    if (needed > text_.capacity())
        text_.reserve(std::max(needed, 2 * text_.capacity()));
}

void LineSink::AddWholeLine(std::string_view text)
{
    MakeRoom(text.size() + LineEnd.size());
    text_.append(text);
    text_.append(LineEnd);
}

void LineSink::AddLine(std::initializer_list<std::string_view> parts)
{
    parts_.clear();
    for (const std::string_view part : parts)
        parts_.append(part);
    AddLine(parts_);
}

}  // namespace vintrel
