#include "reader/source_tokenizer.h"

#include <array>

#include "core/exception.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

enum CharClass : unsigned char { Digit = 1, IdentStart = 2 };

// Each byte's class, looked up instead of tested: every byte of every name
// and number goes through it. Only the ASCII letters start or continue a
// word: a Latin-1 letter never joins one.
constexpr std::array<unsigned char, 256> CharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            classes[static_cast<std::size_t>(c)] = Digit;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            classes[static_cast<std::size_t>(c)] = IdentStart;
    }
    return classes;
}();

bool HasClass(char c, unsigned char wanted) { return (CharClasses[static_cast<unsigned char>(c)] & wanted) != 0; }
bool IsDigit(char c) { return HasClass(c, Digit); }
bool IsIdentChar(char c) { return HasClass(c, IdentStart); }
bool IsIdentTail(char c) { return HasClass(c, IdentStart | Digit); }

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
    SkipBlanks();
    while (LineUsedUp()) {
        if (lines_.AtEnd())
            throw Exception("Invalid source file");
        lines_.ReadLine(line_);
        position_ = 0;
        SkipBlanks();
    }
    const std::size_t start = position_;
    const char first = line_[position_];
    if (IsDigit(first))
        position_ = RunEnd(position_ + 1, IsDigit);
    else if (IsIdentChar(first))
        position_ = RunEnd(position_ + 1, IsIdentTail);
    else
        ++position_;
    token_ = std::string_view(line_).substr(start, position_ - start);
}

void SourceTokenizer::AppendThrough(char last, std::string& out)
{
    for (;;) {
        const std::size_t found = line_.find(last, position_);
        if (found != std::string::npos) {
            out.append(line_, position_, found + 1 - position_);
            std::size_t blanksStart = found;
            while (blanksStart > position_ && line_[blanksStart - 1] == ' ')
                --blanksStart;
            blanks_ = std::string_view(line_).substr(blanksStart, found - blanksStart);
            token_ = std::string_view(line_).substr(found, 1);
            position_ = found + 1;
            return;
        }
        const std::size_t lastNonBlank = line_.find_last_not_of(' ');
        if (lastNonBlank != std::string::npos && lastNonBlank >= position_)
            out.append(line_, position_, lastNonBlank + 1 - position_);
        if (lines_.AtEnd())
            throw Exception("Invalid source file");
        lines_.ReadLine(line_);
        position_ = 0;
    }
}

void SourceTokenizer::SkipBlanks()
{
    const std::size_t start = position_;
    position_ = RunEnd(position_, [](char c) { return c == ' '; });
    blanks_ = std::string_view(line_).substr(start, position_ - start);
}

}  // namespace vintrel
