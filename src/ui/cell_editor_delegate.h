#pragma once

#include <QLineEdit>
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

private:
    mutable QPointer<QLineEdit> openEditor_;
};

}  // namespace vintrel::ui
