#include "reader/source_tokenizer.h"

#include "core/exception.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decided on the upper-cased line, where a to z already stand as A to Z.
bool IsIdentChar(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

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
        // Assigned, not built anew: the line's buffer serves every line.
        upperLine_ = line_;
        MakeUpperAscii(upperLine_);
        position_ = 0;
        SkipBlanks();
    }
    const std::size_t start = position_;
    const char first = upperLine_[position_];
    if (IsDigit(first))
        TakeDigits();
    else if (IsIdentChar(first))
        TakeIdent();
    else
        ++position_;
    // A token is a stretch of the line; copied at once into a reused buffer.
    token_.assign(line_, start, position_ - start);
}

void SourceTokenizer::SkipBlanks()
{
    const std::size_t start = position_;
    while (!LineUsedUp() && line_[position_] == ' ')
        ++position_;
    blanks_.assign(position_ - start, ' ');
}

bool SourceTokenizer::TakeChar()
{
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
