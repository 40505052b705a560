#include "reader/source_tokenizer.h"

#include "core/exception.h"

namespace vintrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decided on the upper-cased line, where a to z already stand as A to Z.
bool IsIdentChar(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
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
        line_ = lines_.ReadLine();
        upperLine_ = UpperAscii(line_);
        position_ = 0;
        SkipBlanks();
    }
    token_.clear();
    const char first = upperLine_[position_];
    if (IsDigit(first)) {
        TakeDigits();
    } else if (IsIdentChar(first)) {
        TakeIdent();
    } else {
        token_ = first;
        ++position_;
    }
}

void SourceTokenizer::SkipBlanks()
{
    blanks_.clear();
    while (!LineUsedUp() && line_[position_] == ' ') {
        blanks_ += ' ';
        ++position_;
    }
}

bool SourceTokenizer::TakeChar()
{
    token_ += line_[position_];
    ++position_;
    return !LineUsedUp();
}

void SourceTokenizer::TakeDigits()
{
    while (IsDigit(upperLine_[position_])) {
        if (!TakeChar())
            return;
    }
}

void SourceTokenizer::TakeIdent()
{
    while (!LineUsedUp() && IsIdentChar(upperLine_[position_])) {
        if (!TakeChar())
            return;
        TakeDigits();
    }
}

}  // namespace vintrel
