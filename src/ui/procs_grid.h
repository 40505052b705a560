#pragma once

#include <QTableView>
#include <functional>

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

signals:
    // A mouse button was pressed over a cell or the empty part of the grid,
    // after the grid handled the press; `position` is in viewport coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowTableCurrentCell();

    ProcsModel& model_;
    CellEditorDelegate* delegate_;
};

}  // namespace vintrel::ui
