/*
 * Walks a Pascal source one line at a time with a single cursor, `position_`. NextToken and
 * TryNextToken first skip to the next token, gathering blanks and comments on the way, then cut
 * the token out of the line. AppendParenthesized starts from the same cursor and leaves it behind
 * the closing bracket, so token reading can go on from there. The current line changes in
 * ReadNextLine alone, which also remembers the line end just passed and records lines on request.
 */
#include "reader/source_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/exception.h"
#include "reader/byte_search.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// One bit per class, so that one mask can ask for two classes at once, as IsIdentTail does.
enum CharClass : unsigned char { Digit = 1, IdentStart = 2, CommentOpening = 4 };

// Each byte's class, looked up instead of tested: every byte of every name
// and number goes through it, and every token's first. Only the ASCII
// letters start or continue a word: a Latin-1 letter never joins one.
constexpr std::array<unsigned char, 256> CharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            classes[static_cast<std::size_t>(c)] = Digit;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            classes[static_cast<std::size_t>(c)] = IdentStart;
        else if (c == '{' || c == '(' || c == '/')
            classes[static_cast<std::size_t>(c)] = CommentOpening;
    }
    return classes;
}();

// The cast keeps the index within 0 to 255: where char is signed, a Latin-1 letter would give a
// negative one.
bool HasClass(char c, unsigned char wanted) { return (CharClasses[static_cast<unsigned char>(c)] & wanted) != 0; }
bool IsDigit(char c) { return HasClass(c, Digit); }
bool IsIdentChar(char c) { return HasClass(c, IdentStart); }
bool IsIdentTail(char c) { return HasClass(c, IdentStart | Digit); }
bool IsBlank(char c) { return c == ' '; }
// Whether a comment may start at `c`: most tokens are turned away by this alone.
bool MayOpenComment(char c) { return HasClass(c, CommentOpening); }

[[noreturn]] void FailInvalidSource()
{
    throw Exception("Invalid source file");
}

// The end marker of the comment that opens with `opening` ("{" or "(*").
std::string_view CommentEnd(char opening)
{
    // The marker is as long as the opening, 1 for "{" and 2 for "(*"; callers use its length to
    // step over the opening.
    return opening == '{' ? "}" : "*)";
}

// The first "'", "{", "(", "/" or ")" of the line at or after `at`, or npos.
std::size_t NextBracketRule(std::string_view line, std::size_t at)
{
    const std::size_t found = FirstOf<'\'', '{', '(', '/', ')'>(line, at);
    return found == line.size() ? std::string_view::npos : found;
}

void AppendWithoutTrailingBlanks(std::string& out, std::string_view text)
{
    // Text made of blanks alone adds nothing, as no last character is found.
    const std::size_t last = text.find_last_not_of(' ');
    if (last != std::string_view::npos)
        out.append(text.substr(0, last + 1));
}

}  // namespace

bool IsKeyword(std::string_view text, std::string_view upperKeyword)
{
    return EqualAsciiCaseBlind(text, upperKeyword);
}

SourceTokenizer::SourceTokenizer(const std::string& fileName)
    : lines_(fileName)
{
}

void SourceTokenizer::NextToken()
{
    if (!TryNextToken())
        FailInvalidSource();
}

bool SourceTokenizer::TryNextToken()
{
    if (!SkipToToken())
        return false;
    TakeToken();
    return true;
}

void SourceTokenizer::TakeToken()
{
    // Needs a character at `position_`, which SkipToToken has found when it gives true. "A1" is
    // one token, "12ab" gives "12" and then "ab", ":=" gives ":" and then "=".
    const std::size_t start = position_;
    const char first = line_[position_];
    if (IsIdentChar(first))
        position_ = RunEnd(position_ + 1, IsIdentTail);
    else if (IsDigit(first))
        position_ = RunEnd(position_ + 1, IsDigit);
    else if (first == '\'')
        position_ = StringEnd(position_);
    else
        ++position_;
    token_ = std::string_view(line_.data() + start, position_ - start);
}

bool SourceTokenizer::SkipToToken()
{
    comments_.clear();
    // Set again only in SkipLinesAndComments. A file's first token takes that way too, since
    // `line_` starts out empty.
    startsLine_ = false;
    // Most tokens follow the one before on its line, after blanks only.
    const std::size_t blanksStart = position_;
    position_ = RunEnd(position_, IsBlank);
    if (!LineUsedUp() && !MayOpenComment(line_[position_])) {
        blanks_ = std::string_view(line_.data() + blanksStart, position_ - blanksStart);
        return true;
    }
    // The loop measures the blanks itself; without this step back `blanks_` would be empty when a
    // "(" or "/" turns out to open no comment.
    position_ = blanksStart;
    return SkipLinesAndComments();
}

bool SourceTokenizer::SkipLinesAndComments()
{
    for (;;) {
        const std::size_t blanksStart = position_;
        position_ = RunEnd(position_, IsBlank);
        if (LineUsedUp()) {
            if (!ReadNextLine())
                return false;
            startsLine_ = true;
            // Line ends are kept only once a comment has been gathered; those before the first
            // comment are left out.
            if (!comments_.empty())
                comments_ += passedLineEnd_;
            continue;
        }
        if (MayOpenComment(line_[position_]) && CommentAt(position_)) {
            if (!comments_.empty())
                comments_.append(line_, blanksStart, position_ - blanksStart);
            if (!SkipComment())
                return false;
            continue;
        }
        // Blanks behind the last comment go with the token, not into `comments_`.
        blanks_ = std::string_view(line_.data() + blanksStart, position_ - blanksStart);
        return true;
    }
}

bool SourceTokenizer::CommentAt(std::size_t at) const
{
    const char c = line_[at];
    const char next = at + 1 < line_.size() ? line_[at + 1] : '\0';
    return c == '{' || (c == '(' && next == '*') || (c == '/' && next == '/');
}

bool SourceTokenizer::SkipComment()
{
    // CommentAt was asked before, so "/" means "//" here. The line end is left to the caller's
    // loop, which adds it when it reads on.
    if (line_[position_] == '/') {
        comments_.append(line_, position_);
        position_ = line_.size();
        return true;
    }
    const std::string_view end = CommentEnd(line_[position_]);
    // Starting behind the whole opening keeps the "*" in "(*)" from counting as part of the end
    // marker.
    std::size_t searchFrom = position_ + (end.size() == 1 ? 1 : 2);
    for (;;) {
        const std::size_t found = line_.find(end, searchFrom);
        if (found != std::string::npos) {
            const std::size_t after = found + end.size();
            comments_.append(line_, position_, after - position_);
            position_ = after;
            return true;
        }
        comments_.append(line_, position_);
        if (!ReadNextLine())
            return false;
        comments_ += passedLineEnd_;
        searchFrom = 0;
    }
}

bool SourceTokenizer::ReadNextLine()
{
    if (lines_.AtEnd())
        return false;
    // Copied before NextLine is called, because `line_` is a view that lives only until then.
    if (recording_)
        recorded_.emplace_back(line_);
    passedLineEnd_ = lineEnd_;
    line_ = lines_.NextLine();
    lineEnd_ = lines_.LastLineEnd();
    position_ = 0;
    return true;
}

void SourceTokenizer::RecordLines()
{
    recorded_.clear();
    recording_ = true;
}

std::vector<std::string> SourceTokenizer::TakeRecordedLines()
{
    recording_ = false;
    // RecordLines clears the vector before it is filled again, so its state after the move does
    // not matter.
    return std::move(recorded_);
}

std::size_t SourceTokenizer::StringEnd(std::size_t at) const
{
    for (std::size_t from = at + 1;;) {
        const std::size_t quote = line_.find('\'', from);
        if (quote == std::string::npos)
            return line_.size();
        // A doubled quote stands for one quote inside the literal. In 'it''s' the quotes at 3 and
        // 4 are a pair, the search goes on from 5, and the quote at 6 ends the literal: the result
        // is 7.
        if (quote + 1 < line_.size() && line_[quote + 1] == '\'') {
            from = quote + 2;
            continue;
        }
        return quote + 1;
    }
}

// Brackets are counted outside strings and comments only. The text is
// copied in runs, from `position_` up to each place where a rule applies.
void SourceTokenizer::AppendParenthesized(std::string& out)
{
    // Counts the "(" that is already the token. For "(a(b)c)" it goes 1, 2, 1, 0, and `out`
    // receives "a(b)c)".
    int depth = 1;
    std::string_view commentEnd;  // the end marker while inside a comment
    for (;;) {
        // `at` runs ahead while `position_` marks the start of the text not copied yet.
        // `commentEnd` is declared outside this loop so that a comment stays open across a line
        // break.
        std::size_t at = position_;
        while (at < line_.size()) {
            if (!commentEnd.empty()) {
                const std::size_t found = line_.find(commentEnd, at);
                at = found == std::string::npos ? line_.size() : found + commentEnd.size();
                if (found != std::string::npos)
                    commentEnd = {};
                continue;
            }
            at = NextBracketRule(line_, at);
            if (at == std::string::npos) {
                at = line_.size();
                break;
            }
            const char c = line_[at];
            if (c == '\'') {
                at = StringEnd(at);
            } else if (CommentAt(at) && c == '/') {
                // A // comment would swallow the rest of the joined text.
                AppendWithoutTrailingBlanks(out, line_.substr(position_, at - position_));
                // Moving both to the line's end leaves nothing for the append after the loop.
                position_ = at = line_.size();
            } else if (CommentAt(at)) {
                commentEnd = CommentEnd(c);
                at += commentEnd.size() == 1 ? 1 : 2;
            } else if (c == '(') {
                ++depth;
                ++at;
            } else if (c == ')' && --depth > 0) {
                ++at;
            } else if (c == ')') {
                // The condition before this one has already lowered `depth`, to 0 here. The blanks
                // before the ")" are part of the copied run, hence the empty `blanks_`.
                out.append(line_, position_, at + 1 - position_);
                blanks_ = {};
                token_ = line_.substr(at, 1);
                position_ = at + 1;
                return;
            } else {
                // Only a "/" that opens no comment gets here.
                ++at;
            }
        }
        AppendWithoutTrailingBlanks(out, line_.substr(position_));
        if (!ReadNextLine())
            FailInvalidSource();
        // The unit writer breaks a long line with a line end and one blank.
        if (!line_.empty() && IsBlank(line_[0]))
            position_ = 1;
    }
}

}  // namespace vintrel
