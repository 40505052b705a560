/*
 * Creates the line editor for a cell and commits its text at each edit, not only when editing
 * ends.
 */
#include "ui/cell_editor_delegate.h"

#include <QLineEdit>

#include "ui/single_byte_validator.h"

namespace vintrel::ui {

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new SingleByteValidator(editor));
    auto* self = const_cast<CellEditorDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] { emit self->commitData(editor); });
    openEditor_ = editor;
    editedCell_ = index;
    // Kept now because the first keystroke already commits to the model, after which the former
    // text could not be read there.
    textBeforeEdit_ = index.data(Qt::EditRole).toString();
    return editor;
}

}  // namespace vintrel::ui
