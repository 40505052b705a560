/*
 * Serves the declaration table to a Qt view and carries edits back into it. Reads and writes turn
 * a model index into a table cell with TableRow, which skips heading row 0, and convert between Qt
 * text and the table's bytes on the way. Each write path stores into the table first and signals
 * afterwards, because a view fetches the cells again on the signal. The row count comes from the
 * shared workspace, so a command that may change it has to run inside a ResetScope.
 */
#include "ui/procs_model.h"

#include <algorithm>

#include "table/listed_rows.h"
#include "table/other_machine.h"
#include "ui/cell_changes.h"
#include "ui/pane_text.h"

namespace vintrel::ui {

ProcsModel::ProcsModel(Workspace& workspace, QObject* parent)
    : QAbstractTableModel(parent), workspace_(workspace), table_(workspace.Procs)
{
}

int ProcsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : ListedRows(workspace_);
}

int ProcsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// "Win32: f@8, ordinal 2" and "Win64: f, ordinal 1" on two lines.
QVariant ProcsModel::MachinesTip(int row) const
{
    const std::string text = MachineExportsText(workspace_.Machines, row);
    return text.empty() ? QVariant() : QVariant(TextFromBytes(text));
}

QVariant ProcsModel::data(const QModelIndex& index, int role) const
{
    // Answered first, since the role test below lets only display and edit through.
    if (role == Qt::ToolTipRole && index.column() == NameColumn)
        return MachinesTip(TableRow(index));
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return TextFromBytes(table_.Cell(index.column(), TableRow(index)));
}

bool ProcsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags are asked again because code can call setData without an editor; a refusal leaves
    // the table untouched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    table_.SetCell(index.column(), TableRow(index), BytesFromText(value.toString()));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ProcsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only a cell that may become current can be edited, and only the
    // parameter cells may.
    const bool editable = DeclarationTable::ProcsSelectCell(index.column(), TableRow(index));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant ProcsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return TextFromBytes(table_.Cell(section, 0));
}

QModelIndex ProcsModel::CurrentCellIndex() const
{
    // With the table's current row at 0 this gives model row -1, and so an invalid index.
    return IndexOfCell(table_.CurrentCol(), table_.CurrentRow());
}

void ProcsModel::FormCreate()
{
    table_.FormCreate();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void ProcsModel::SetKind(const std::vector<int>& rows, std::string_view kind)
{
    if (rows.empty())
        return;
    for (const int row : rows)
        table_.SetCell(KindColumn, row, std::string(kind));
    // Ascending rows make front and back the bounds: rows 3, 5 and 9 signal table rows 3 to 9, the
    // unchanged ones between included.
    emit dataChanged(IndexOfCell(KindColumn, rows.front()), IndexOfCell(KindColumn, rows.back()),
                     {Qt::DisplayRole, Qt::EditRole});
}

void ProcsModel::WriteCells(const std::vector<CellChange>& changes, std::string CellChange::*side)
{
    if (changes.empty())
        return;
    // The changes may come in any row order: rows 7, 2, 5 end with first 2 and last 7.
    int first = changes.front().row;
    int last = first;
    for (const CellChange& change : changes) {
        table_.SetCell(change.col, change.row, change.*side);
        first = std::min(first, change.row);
        last = std::max(last, change.row);
    }
    emit dataChanged(IndexOfCell(0, first), IndexOfCell(ColumnCount - 1, last), {Qt::DisplayRole, Qt::EditRole});
    // Sent after dataChanged, and with a table row, not a model row.
    emit CellsWritten(first);
}

void ProcsModel::AllCellsChanged()
{
    // Without rows there are no corner cells to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace vintrel::ui
