/*
 * Finds which cells a command changed and makes such changes undoable. Each command is created
 * after its change has been made, and QUndoStack calls redo() on push, so made_ lets that first
 * redo() pass without effect.
 */
#include "ui/cell_changes.h"

#include <utility>

#include "ui/procs_model.h"

namespace vintrel::ui {

UserColumnsSnapshot::UserColumnsSnapshot(const DeclarationTable& table)
{
    for (std::size_t column = 0; column < Columns.size(); ++column) {
        texts_[column].reserve(static_cast<std::size_t>(table.RowCount()));
        for (int row = 1; row < table.RowCount(); ++row)
            texts_[column].push_back(table.Cell(Columns[column], row));
    }
}

std::vector<CellChange> UserColumnsSnapshot::ChangesIn(const DeclarationTable& table) const
{
    std::vector<CellChange> changes;
    for (std::size_t column = 0; column < Columns.size(); ++column) {
        const std::vector<std::string>& before = texts_[column];
        // Text row - 1 belongs to data row `row`. Only rows present both then and now are
        // compared, so added or removed rows give no change.
        for (int row = 1; row < table.RowCount() && row <= static_cast<int>(before.size()); ++row) {
            const std::string& was = before[static_cast<std::size_t>(row - 1)];
            const std::string& now = table.Cell(Columns[column], row);
            if (was != now)
                changes.push_back({Columns[column], row, was, now});
        }
    }
    return changes;
}

CellChangesCommand::CellChangesCommand(ProcsModel& model, std::vector<CellChange> changes, const QString& name,
                                       QUndoCommand* parent)
    : QUndoCommand(name, parent), model_(model), changes_(std::move(changes))
{
}

void CellChangesCommand::undo()
{
    model_.WriteCells(changes_, &CellChange::before);
}

void CellChangesCommand::redo()
{
    // The exchange clears the flag as it reads it, so only the first call returns here.
    if (std::exchange(made_, false))
        return;
    model_.WriteCells(changes_, &CellChange::after);
}

BindingsCommand::BindingsCommand(HeaderBindings& bindings, HeaderBindings before, QUndoCommand* parent)
    : QUndoCommand(parent), bindings_(bindings), other_(std::move(before))
{
}

void BindingsCommand::undo()
{
    // Undo and redo are the same swap, which works because they alternate: other_ holds whichever
    // declarations are not in use.
    std::swap(bindings_, other_);
}

void BindingsCommand::redo()
{
    if (!std::exchange(made_, false))
        std::swap(bindings_, other_);
}

// The list must not be empty, since its last entry is copied for a later redo.
SourceReadCommand::SourceReadCommand(std::vector<UnitSource>& sources, QUndoCommand* parent)
    : QUndoCommand(parent), sources_(sources), source_(sources.back())
{
}

void SourceReadCommand::undo()
{
    // Removes the last entry unseen, which relies on later reads having been undone first, as the
    // undo stack's order ensures.
    sources_.pop_back();
}

void SourceReadCommand::redo()
{
    if (!std::exchange(made_, false))
        sources_.push_back(source_);
}

}  // namespace vintrel::ui
