#pragma once

#include <QAbstractTableModel>
#include <string>
#include <string_view>
#include <vector>

#include "table/declaration_table.h"
#include "table/workspace.h"

namespace vintrel::ui {

struct CellChange;

// The grid's view of the declaration table: model row r is the table's data
// row r + 1, and the header shows the table's row 0; the rows are those
// ListedRows gives. Nothing is copied; every
// read goes to the table.
class ProcsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Names each row's export on both machines in the name cell's tooltip
    // once a DLL of the other machine is open.
    explicit ProcsModel(Workspace& workspace, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Model index and table cell of the same place.
    QModelIndex IndexOfCell(int col, int row) const { return index(row - 1, col); }
    static int TableRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex CurrentCellIndex() const;

    void FormCreate();
    // Writes the kind into the rows, which ascend.
    void SetKind(const std::vector<int>& rows, std::string_view kind);
    // Writes one side of each change (undo and redo) and tells the grid,
    // which makes the first changed row current.
    void WriteCells(const std::vector<CellChange>& changes, std::string CellChange::*side);

    // Wraps a command that may change the number of rows, also when it throws.
    class ResetScope {
    public:
        explicit ResetScope(ProcsModel& model) : model_(model) { model_.beginResetModel(); }
        ~ResetScope() { model_.endResetModel(); }
        ResetScope(const ResetScope&) = delete;
        ResetScope& operator=(const ResetScope&) = delete;

    private:
        ProcsModel& model_;
    };

    // Wraps a command that rewrites cell texts but keeps the rows, so the
    // grid keeps its current cell and scroll position.
    class CellsChangedScope {
    public:
        explicit CellsChangedScope(ProcsModel& model) : model_(model) {}
        ~CellsChangedScope() { model_.AllCellsChanged(); }
        CellsChangedScope(const CellsChangedScope&) = delete;
        CellsChangedScope& operator=(const CellsChangedScope&) = delete;

    private:
        ProcsModel& model_;
    };

signals:
    void CellsWritten(int firstRow);

private:
    void AllCellsChanged();

    QVariant MachinesTip(int row) const;

    const Workspace& workspace_;
    DeclarationTable& table_;
};

}  // namespace vintrel::ui
