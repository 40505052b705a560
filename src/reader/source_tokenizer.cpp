#include "reader/source_tokenizer.h"

#include "core/exception.h"

namespace vintrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only the ASCII letters: a Latin-1 letter never joins a word.
bool IsIdentChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsKeyword(std::string_view text, std::string_view upperKeyword)
{
    if (text.size() != upperKeyword.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (UpperAscii(text[i]) != upperKeyword[i])
            return false;
    }
    return true;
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
        position_ = RunEnd(position_ + 1, [](char c) { return IsIdentChar(c) || IsDigit(c); });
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
