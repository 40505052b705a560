#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "table/latin1_case.h"

namespace vintrel {

// A fixed list of upper-case words, each found in a text in any letter case
// (Pascal's rule: a to z as A to Z). Every name and directive of a unit is
// looked up, so a text is compared only with the words of its first letter
// and of its length, and never upper-cased into a copy.
template <std::size_t Count>
class WordSet {
public:
    static constexpr std::size_t NotFound = Count;

    // `words` sorted, each starting with one of A to Z.
    constexpr explicit WordSet(const std::array<std::string_view, Count>& words) : words_(words)
    {
        if (!std::is_sorted(words_.begin(), words_.end()))
            throw "a word set's words are sorted";
        for (std::size_t letter = 0, word = 0; letter < firstOfLetter_.size(); ++letter) {
            while (word < Count && words_[word][0] < 'A' + static_cast<char>(letter))
                ++word;
            firstOfLetter_[letter] = word;
        }
    }

    // The text's place in the list, or NotFound.
    constexpr std::size_t Find(std::string_view text) const
    {
        if (text.empty())
            return NotFound;
        const char first = UpperAscii(text[0]);
        if (first < 'A' || first > 'Z')
            return NotFound;
        const auto letter = static_cast<std::size_t>(first - 'A');
        for (std::size_t word = firstOfLetter_[letter]; word < firstOfLetter_[letter + 1]; ++word) {
            if (words_[word].size() == text.size() && EqualAsciiCaseBlind(text, words_[word]))
                return word;
        }
        return NotFound;
    }

    constexpr bool Contains(std::string_view text) const { return Find(text) != NotFound; }

private:
    std::array<std::string_view, Count> words_;
    // Where each letter's words start, and after Z the list's end.
    std::array<std::size_t, 27> firstOfLetter_{};
};

}  // namespace vintrel
