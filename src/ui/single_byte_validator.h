#pragma once

#include <QValidator>
#include <algorithm>

namespace vintrel::ui {

// Whether every character of `text` is one byte in Latin-1.
inline bool HasSingleByteForm(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar character) { return character.unicode() <= 0xFF; });
}

// Cells and names hold one byte a character; a character beyond Latin-1 is
// refused as it is typed or pasted rather than lost when the text is stored.
class SingleByteValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        return HasSingleByteForm(input) ? Acceptable : Invalid;
    }
};

}  // namespace vintrel::ui
