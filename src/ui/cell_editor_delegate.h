#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace vintrel::ui {

// The grid's in-place editor: the cell takes the editor's text at every
// keystroke, and only characters of one byte can be typed.
class CellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // The editor open now, or nullptr.
    QLineEdit* OpenEditor() const { return openEditor_; }
    // The cell of the last editor opened, and its text before the editor changed it.
    QPersistentModelIndex EditedCell() const { return editedCell_; }
    QString TextBeforeEdit() const { return textBeforeEdit_; }
    // The edit has been dealt with: EditedCell() is invalid until the next one.
    void ForgetEdit() { editedCell_ = QPersistentModelIndex(); }

private:
    mutable QPointer<QLineEdit> openEditor_;
    mutable QPersistentModelIndex editedCell_;
    mutable QString textBeforeEdit_;
};

}  // namespace vintrel::ui
