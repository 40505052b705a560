#pragma once

#include <QUndoCommand>
#include <array>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "table/declaration_table.h"
#include "table/header_bindings.h"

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
    CellChangesCommand(ProcsModel& model, std::vector<CellChange> changes, const QString& name,
                       QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    ProcsModel& model_;
    std::vector<CellChange> changes_;
    bool made_ = true;
};

// The header's declarations beside the rows it filled: a header fill's step
// holds this and its cell changes, so undo takes both back together.
class BindingsCommand : public QUndoCommand {
public:
    // `bindings` holds the new declarations already; `before` the old.
    BindingsCommand(HeaderBindings& bindings, HeaderBindings before, QUndoCommand* parent);

    void undo() override;
    void redo() override;

private:
    HeaderBindings& bindings_;
    HeaderBindings other_;  // the declarations not shown now
    bool made_ = true;
};

// A unit or header read, as a binding file saved later names it: the read's
// step holds it, so an undone read is not saved.
class SourceReadCommand : public QUndoCommand {
public:
    // `sources` ends with the read's entry already.
    SourceReadCommand(std::vector<UnitSource>& sources, QUndoCommand* parent);

    void undo() override;
    void redo() override;

private:
    std::vector<UnitSource>& sources_;
    UnitSource source_;
    bool made_ = true;
};

}  // namespace vintrel::ui
