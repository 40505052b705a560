#include "ui/procs_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

#include "ui/cell_editor_delegate.h"
#include "ui/procs_model.h"
#include "ui/procs_selection_model.h"

namespace vintrel::ui {

ProcsGrid::ProcsGrid(ProcsModel& model, std::function<bool(const QModelIndex&)> canSelect, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new CellEditorDelegate(this))
{
    setModel(&model);
    QItemSelectionModel* defaultSelection = selectionModel();
    setSelectionModel(new ProcsSelectionModel(&model, std::move(canSelect), this));
    delete defaultSelection;
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Typing or F2 starts the editor; a press on the current cell does too
    // (mousePressEvent), without waiting for a double-click interval.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    // Qt drops the current cell on a reset; the table still knows it.
    connect(&model, &QAbstractItemModel::modelReset, this, &ProcsGrid::ShowTableCurrentCell);
}

void ProcsGrid::CloseCellEditor()
{
    if (QLineEdit* editor = CellEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QLineEdit* ProcsGrid::CellEditor() const
{
    return state() == EditingState ? delegate_->OpenEditor() : nullptr;
}

void ProcsGrid::mousePressEvent(QMouseEvent* event)
{
    CloseCellEditor();
    const QPoint position = event->position().toPoint();
    const QModelIndex pressed = indexAt(position);
    const bool onCurrentCell = pressed.isValid() && pressed == currentIndex();
    QTableView::mousePressEvent(event);
    emit MouseDown(event->button(), event->modifiers(), position);
    if (onCurrentCell && event->button() == Qt::LeftButton)
        edit(pressed);
}

void ProcsGrid::ShowTableCurrentCell()
{
    setCurrentIndex(model_.CurrentCellIndex());
}

}  // namespace vintrel::ui
