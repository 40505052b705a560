#include "ui/cell_editor_delegate.h"

#include <QLineEdit>
#include <QValidator>

namespace vintrel::ui {

namespace {

// Cells hold one byte a character; a character beyond Latin-1 is refused as
// it is typed or pasted rather than lost when the text is stored.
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

}  // namespace

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& /*index*/) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new SingleByteValidator(editor));
    auto* self = const_cast<CellEditorDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] { emit self->commitData(editor); });
    openEditor_ = editor;
    return editor;
}

}  // namespace vintrel::ui
