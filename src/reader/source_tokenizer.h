#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/line_reader.h"

namespace vintrel {

// Cuts a unit file into identifiers, digit runs and single characters, and
// keeps the spaces that stood before each token on its line, so that a
// parameter list can be rebuilt with its spacing. Knows no comments, strings
// or operators of two characters. Reads a line only when the current one is
// used up; lives for one reading of one file.
class SourceTokenizer {
public:
    // Opens the file; throws vintrel::Exception when it cannot.
    explicit SourceTokenizer(const std::string& fileName);

    // Moves to the next token. Throws "Invalid source file" when only spaces
    // and empty lines are left; read failures of the file pass through.
    void NextToken();
    // True once the file has no line left to read, even while tokens remain
    // on the current line.
    bool AtEndOfFile() { return lines_.AtEnd(); }

    const std::string& Token() const { return token_; }
    const std::string& Blanks() const { return blanks_; }

private:
    void SkipBlanks();
    // Moves past a character of the token; gives false once it was the
    // last of the line.
    bool TakeChar();
    void TakeDigits();
    void TakeIdent();
    bool LineUsedUp() const { return position_ >= line_.size(); }

    LineReader lines_;
    std::string line_;
    std::string upperLine_;  // classifies the characters of line_
    std::size_t position_ = 0;  // 0-based index of the next character of line_
    std::string token_;
    std::string blanks_;
};

}  // namespace vintrel
