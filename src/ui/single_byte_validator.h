#pragma once

#include <QValidator>

namespace vintrel::ui {

// Cells and names hold one byte a character; a character beyond Latin-1 is
// refused as it is typed or pasted rather than lost when the text is stored.
class SingleByteValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        for (const QChar character : input) {
            if (character.unicode() > 0xFF)
                return Invalid;
        }
        return Acceptable;
    }
};

}  // namespace vintrel::ui
