// AddLine on arbitrary texts. A text may hold CR LF and a blank of its own,
// which look just like an inserted break, so the breaks are first found in a
// copy without CR: there every CR of the result was put in by AddLine. As
// AddLine looks only at "," and ";", the text itself must get its breaks at
// the same places, and its result is checked byte for byte against that.

#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "generator/line_sink.h"

using vintrel::fuzz::Check;

namespace {

constexpr std::string_view Break = "\r\n ";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t WindowWidth = 127;

bool IsBreakCharacter(char c) { return c == ',' || c == ';'; }

std::string WithoutCarriageReturns(std::string_view text)
{
    std::string copy(text);
    for (char& c : copy) {
        if (c == '\r')
            c = 'x';
    }
    return copy;
}

// The places of the breaks in `wrapped`, each as the number of characters of
// the text in front of it, for a text without CR.
std::vector<std::size_t> BreakPlaces(std::string_view wrapped)
{
    Check(wrapped.ends_with(LineEnd), "the result does not end with CR LF");
    wrapped.remove_suffix(LineEnd.size());
    std::vector<std::size_t> places;
    std::size_t textChars = 0;
    for (std::size_t pos = 0; pos < wrapped.size(); ++pos) {
        if (wrapped[pos] != '\r') {
            ++textChars;
            continue;
        }
        Check(wrapped.substr(pos, Break.size()) == Break, "a CR that starts no CR LF blank");
        places.push_back(textChars);
        pos += Break.size() - 1;
    }
    return places;
}

std::string WithBreaks(std::string_view text, const std::vector<std::size_t>& places)
{
    std::string result;
    std::size_t copied = 0;
    for (const std::size_t place : places) {
        result.append(text.substr(copied, place - copied));
        result.append(Break);
        copied = place;
    }
    result.append(text.substr(copied));
    result.append(LineEnd);
    return result;
}

// A window gets a break when the text runs on past it and a "," or ";"
// stands at or before it.
std::size_t WindowsWithABreakPlace(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t window = WindowWidth; window < text.size(); window += WindowWidth) {
        if (text.substr(0, window).find_first_of(",;") != std::string_view::npos)
            ++count;
    }
    return count;
}

void CheckBreakPlaces(std::string_view text, const std::vector<std::size_t>& places)
{
    for (std::size_t i = 0; i < places.size(); ++i) {
        const bool afterBreakCharacter = places[i] > 0 && IsBreakCharacter(text[places[i] - 1]);
        const bool afterAnotherBreak = i > 0 && places[i - 1] == places[i];
        Check(afterBreakCharacter || afterAnotherBreak, "a break after neither a \",\", a \";\" nor a break");
    }
    Check(places.size() == WindowsWithABreakPlace(text), "not one break for each window with a break place");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string withoutCr = WithoutCarriageReturns(text);

    vintrel::LineSink sink;
    sink.AddLine(withoutCr);
    const std::string first = sink.Text();
    const std::vector<std::size_t> places = BreakPlaces(first);
    Check(WithBreaks(withoutCr, places) == first, "removing the breaks does not give back the text");
    CheckBreakPlaces(withoutCr, places);

    // The second call appends after the first, untouched.
    sink.AddLine(text);
    Check(sink.Text().starts_with(first), "a second line changed the first");
    Check(sink.Text().substr(first.size()) == WithBreaks(text, places), "CR in the text moved the breaks");
    return 0;
}
