#pragma once

#include <QTableView>
#include <functional>
#include <set>

class QLineEdit;

namespace vintrel::ui {

class CellEditorDelegate;
class ProcsModel;

// The table grid: a view over ProcsModel whose current cell is always the
// table's current cell. Only the current cell can be edited in place.
class ProcsGrid : public QTableView {
    Q_OBJECT

public:
    // `canSelect` decides whether a cell may become current (see
    // ProcsSelectionModel).
    ProcsGrid(ProcsModel& model, std::function<bool(const QModelIndex&)> canSelect, QWidget* parent = nullptr);

    // Stores the editor's text in its cell and closes the editor, if one is open.
    void CloseCellEditor();
    QLineEdit* CellEditor() const;

    // The table rows that hold a selected cell.
    std::set<int> SelectedRows() const;
    // Whether `cell` lies in a selection of more than one row: read from the
    // selection's ranges, so a press costs nothing for thousands of rows.
    bool InSelectionOfSeveral(const QModelIndex& cell) const;

    // The whole text of a cell that is drawn cut short, or an empty text.
    QString CutCellText(const QModelIndex& cell) const;
    // A cell's tooltip: its whole text when cut short, then what the model
    // tells of it (with both machines open, each machine's export of a name).
    QString TooltipText(const QModelIndex& cell) const;

    // Keeps the rows' scrolling but, while the current cell starts within
    // the view, leaves the kind column in view; a mouse press scrolls no
    // column away from under the pointer.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A mouse button was pressed over a cell or the empty part of the grid,
    // after the grid handled the press; `position` is in viewport coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);
    // An in-place edit ended with a text other than the cell had before it.
    void CellEdited(const QModelIndex& cell, const QString& before, const QString& after);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Keys move between rows only, in the current column: the selection
    // rule allows no other.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Ctrl+Home and Ctrl+End move the highlight like any other move; only
    // Shift (and Ctrl with a press) gathers rows into the selection.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

protected slots:
    // Esc puts back the text from before the edit; any other end reports it.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void ShowTableCurrentCell();

    ProcsModel& model_;
    CellEditorDelegate* delegate_;
    bool pressing_ = false;
};

}  // namespace vintrel::ui
