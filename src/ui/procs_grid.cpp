#include "ui/procs_grid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

#include "table/declaration_table.h"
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
    // Several rows, for one kind at once (Shift and Ctrl with a press or a key).
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    // Undo and redo show the row they changed.
    connect(&model, &ProcsModel::CellsWritten, this,
            [this](int row) { setCurrentIndex(model_.IndexOfCell(model_.CurrentCellIndex().column(), row)); });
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

std::set<int> ProcsGrid::SelectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex& cell : selectionModel()->selectedIndexes())
        rows.insert(ProcsModel::TableRow(cell));
    return rows;
}

bool ProcsGrid::InSelectionOfSeveral(const QModelIndex& cell) const
{
    bool contains = false;
    bool several = false;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        contains = contains || (range.top() <= cell.row() && cell.row() <= range.bottom());
        several = several || range.height() > 1 || range.top() != selection.first().top();
    }
    return contains && several;
}

QString ProcsGrid::CutCellText(const QModelIndex& cell) const
{
    if (!cell.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(cell);
    const bool cut = itemDelegate()->sizeHint(option, cell).width() > columnWidth(cell.column());
    return cut ? cell.data(Qt::DisplayRole).toString() : QString();
}

QString ProcsGrid::TooltipText(const QModelIndex& cell) const
{
    QStringList parts;
    if (const QString whole = CutCellText(cell); !whole.isEmpty())
        parts << whole;
    if (const QString told = cell.data(Qt::ToolTipRole).toString(); !told.isEmpty())
        parts << told;
    return parts.join(QLatin1Char('\n'));
}

void ProcsGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A pressed cell is in view already; the cells stay under the pointer.
    if (pressing_) {
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    // Where the cell's left edge fits in the view with the first column
    // shown, the kind of its row stays in sight too.
    const int cellLeft = columnViewportPosition(index.column()) + horizontalOffset();
    if (index.isValid() && cellLeft < viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void ProcsGrid::mousePressEvent(QMouseEvent* event)
{
    CloseCellEditor();
    const QPoint position = event->position().toPoint();
    const QModelIndex pressed = indexAt(position);
    const bool onCurrentCell = pressed.isValid() && pressed == currentIndex();
    const QScopedValueRollback pressing(pressing_, true);
    // A press on the kind of a row in a selection of several keeps the
    // selection: the kind menu marks all its rows.
    if (pressed.isValid() && pressed.column() == KindColumn && InSelectionOfSeveral(pressed)) {
        emit MouseDown(event->button(), event->modifiers(), position);
        return;
    }
    QTableView::mousePressEvent(event);
    emit MouseDown(event->button(), event->modifiers(), position);
    if (onCurrentCell && event->button() == Qt::LeftButton)
        edit(pressed);
}

bool ProcsGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TooltipText(indexAt(help->pos()));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

QModelIndex ProcsGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    if (!current.isValid() || !moved.isValid())
        return moved;
    return moved.siblingAtColumn(current.column());
}

QItemSelectionModel::SelectionFlags ProcsGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (event != nullptr && event->type() == QEvent::KeyPress) {
        const auto modifiers = static_cast<const QKeyEvent*>(event)->modifiers();
        if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::ShiftModifier))
            return QItemSelectionModel::ClearAndSelect;
    }
    return QTableView::selectionCommand(index, event);
}

void ProcsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QPersistentModelIndex cell = delegate_->EditedCell();
    const QString before = delegate_->TextBeforeEdit();
    // Qt may close the same editor twice (a command, then the focus leaving it).
    const bool ending = editor == delegate_->OpenEditor() && cell.isValid();
    if (ending)
        delegate_->ForgetEdit();
    if (ending && hint == QAbstractItemDelegate::RevertModelCache)
        model_.setData(cell, before, Qt::EditRole);
    QTableView::closeEditor(editor, hint);
    if (!ending)
        return;
    const QString after = cell.data(Qt::EditRole).toString();
    if (after != before)
        emit CellEdited(cell, before, after);
}

void ProcsGrid::ShowTableCurrentCell()
{
    setCurrentIndex(model_.CurrentCellIndex());
}

}  // namespace vintrel::ui
