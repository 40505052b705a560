#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/line_reader.h"

namespace vintrel {

// Whether `text` reads `upperKeyword` with its letters a to z taken as A to
// Z; compared in place, without an upper-cased copy.
bool IsKeyword(std::string_view text, std::string_view upperKeyword);

// Cuts a unit file into identifiers, digit runs, string literals and single
// characters, and keeps the spaces that stood before each token on its line,
// so that a parameter list can be rebuilt with its spacing. Pascal comments
// ({ }, (* *), //) are passed over like blanks; the ones between two tokens
// are kept for the reader to look at. Reads a line only when the current one
// is used up; lives for one reading of one file. A token and its blanks are
// views into the current line: no token is copied.
class SourceTokenizer {
public:
    // Opens the file; throws vintrel::Exception when it cannot.
    explicit SourceTokenizer(const std::string& fileName);

    // Moves to the next token. Throws "Invalid source file" when only spaces,
    // comments and empty lines are left; read failures of the file pass through.
    void NextToken();
    // The same, but gives false instead of throwing when the file ends first.
    bool TryNextToken();
    // Entered on "(": appends to `out` the text through the ")" that closes
    // it, brackets, strings and { } or (* *) comments inside included, and
    // makes that ")" the token. A line break inside is undone as the unit
    // writer makes it: the line's trailing blanks and line end drop out, and
    // so does the first blank of the next line; a // comment drops out with
    // its line end. Throws like NextToken when the file ends first.
    void AppendParenthesized(std::string& out);
    // From now on keeps every line that is read past, the current one first,
    // whole and without its line end, until TakeRecordedLines.
    void RecordLines();
    // The lines kept since RecordLines, the current one not among them; ends
    // the recording.
    std::vector<std::string> TakeRecordedLines();
    // True once the file has no line left to read, even while tokens remain
    // on the current line.
    bool AtEndOfFile() { return lines_.AtEnd(); }

    // Valid until the next call of NextToken.
    std::string_view Token() const { return token_; }
    std::string_view Blanks() const { return blanks_; }
    // Whether a line ended between the token before and this one.
    bool StartsLine() const { return startsLine_; }
    // The comments between the token before and this one as they stand,
    // with the blanks between them and each line end as the file has it;
    // empty when there were none.
    const std::string& Comments() const { return comments_; }

private:
    // Skips blanks, comments and line ends up to the next token; false when
    // the file ends first.
    bool SkipToToken();
    // The same where line ends or comments come first.
    bool SkipLinesAndComments();
    // Entered on a comment's opening; adds its text to comments_. False when
    // the file ends inside it.
    bool SkipComment();
    bool ReadNextLine();
    void TakeToken();
    bool LineUsedUp() const { return position_ >= line_.size(); }
    bool CommentAt(std::size_t at) const;
    // The position after the string literal that starts at `at`, or the line's end.
    std::size_t StringEnd(std::size_t at) const;
    // The position after the characters from `at` on that `belongs` accepts.
    template <class Belongs>
    std::size_t RunEnd(std::size_t at, Belongs belongs) const
    {
        while (at < line_.size() && belongs(line_[at]))
            ++at;
        return at;
    }

    LineReader lines_;
    std::string_view line_;     // lives in the line reader until the next line is read
    std::string_view lineEnd_;  // the line end of line_
    std::string_view passedLineEnd_;  // the line end of the line before line_
    std::size_t position_ = 0;  // 0-based index of the next character of line_
    std::string_view token_;
    std::string_view blanks_;
    bool startsLine_ = false;
    std::string comments_;
    bool recording_ = false;
    std::vector<std::string> recorded_;
};

}  // namespace vintrel
