#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/line_reader.h"

namespace vintrel {

// Whether `text` reads `upperKeyword` with its letters a to z taken as A to
// Z; compared in place, without an upper-cased copy.
bool IsKeyword(std::string_view text, std::string_view upperKeyword);

// Cuts a unit file into identifiers, digit runs and single characters, and
// keeps the spaces that stood before each token on its line, so that a
// parameter list can be rebuilt with its spacing. Knows no comments, strings
// or operators of two characters. Reads a line only when the current one is
// used up; lives for one reading of one file. A token and its blanks are
// views into the current line: no token is copied.
class SourceTokenizer {
public:
    // Opens the file; throws vintrel::Exception when it cannot.
    explicit SourceTokenizer(const std::string& fileName);

    // Moves to the next token. Throws "Invalid source file" when only spaces
    // and empty lines are left; read failures of the file pass through.
    void NextToken();
    // Moves to the next token that is the character `last`, appending to
    // `out` what the tokens and their blanks on the way would give: the text
    // of each line, without its trailing blanks and line end, through that
    // character. Searches for the character instead of cutting tokens, which
    // never hold it. Throws like NextToken when the file ends first.
    void AppendThrough(char last, std::string& out);
    // True once the file has no line left to read, even while tokens remain
    // on the current line.
    bool AtEndOfFile() { return lines_.AtEnd(); }

    // Valid until the next call of NextToken.
    std::string_view Token() const { return token_; }
    std::string_view Blanks() const { return blanks_; }

private:
    void SkipBlanks();
    bool LineUsedUp() const { return position_ >= line_.size(); }
    // The position after the characters from `at` on that `belongs` accepts.
    template <class Belongs>
    std::size_t RunEnd(std::size_t at, Belongs belongs) const
    {
        while (at < line_.size() && belongs(line_[at]))
            ++at;
        return at;
    }

    LineReader lines_;
    std::string line_;          // one buffer for every line
    std::size_t position_ = 0;  // 0-based index of the next character of line_
    std::string_view token_;
    std::string_view blanks_;
};

}  // namespace vintrel
