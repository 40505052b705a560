#pragma once

#include <QUndoCommand>
#include <array>
#include <string>
#include <vector>

#include "table/declaration_table.h"

namespace vintrel::ui {

class ProcsModel;

// One cell's text before and after a change of the table.
struct CellChange {
    int col;
    int row;
    std::string before;
    std::string after;
};

// The kind and parameter texts of every data row, taken before a command
// that may change many of them (Read).
class UserColumnsSnapshot {
public:
    explicit UserColumnsSnapshot(const DeclarationTable& table);

    // The cells whose texts differ in `table` now.
    std::vector<CellChange> ChangesIn(const DeclarationTable& table) const;

private:
    static constexpr std::array<int, 2> Columns = {KindColumn, ParmsColumn};
    std::array<std::vector<std::string>, Columns.size()> texts_;
};

// One step on the undo stack: a set of cell changes, undone and redone
// together through the grid's model. It is pushed once the changes are made,
// so the push itself writes nothing.
class CellChangesCommand : public QUndoCommand {
public:
    CellChangesCommand(ProcsModel& model, std::vector<CellChange> changes, const QString& name);

    void undo() override;
    void redo() override;

private:
    ProcsModel& model_;
    std::vector<CellChange> changes_;
    bool made_ = true;
};

}  // namespace vintrel::ui
