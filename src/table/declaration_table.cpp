#include "table/declaration_table.h"


#include "table/latin1_case.h"

namespace vintrel {

namespace {

const std::string EmptyText;

}  // namespace

const std::string& DeclarationTable::Cell(int col, int row) const
{
    const std::vector<std::string>& column = cells_.at(static_cast<std::size_t>(col));
    if (row < 0 || static_cast<std::size_t>(row) >= column.size())
        return EmptyText;
    return column[static_cast<std::size_t>(row)];
}

void DeclarationTable::SetCell(int col, int row, std::string text)
{
    std::vector<std::string>& column = cells_.at(static_cast<std::size_t>(col));
    const auto index = static_cast<std::size_t>(row);
    // A cell never written already reads as empty; storing an empty text there
    // would only grow the column (an open empties every row's kind).
    if (index >= column.size() && text.empty())
        return;
    // A read writes the rows in order: the next one is appended.
    if (index == column.size())
        column.emplace_back();
    else if (index > column.size())
        column.resize(index + 1);
    column[index] = std::move(text);
    if (col == NameColumn)
        nameIndexStale_ = true;
}

void DeclarationTable::ReserveRows(int count)
{
    for (std::vector<std::string>& column : cells_)
        column.reserve(static_cast<std::size_t>(count));
}

void DeclarationTable::SetRowCount(int count)
{
    rowCount_ = count;
    if (currentRow_ >= count)
        currentRow_ = count - 1;
}

int DeclarationTable::FindRow(std::string_view name) const
{
    if (nameIndexStale_)
        RebuildNameIndex();
    const int found = nameSlots_[NameSlot(name, FoldedHash(name))].row;
    // The index keeps the lowest row of each name; a hidden row means no
    // shown row holds the name either.
    if (found == 0 || found >= rowCount_)
        return -1;
    return found;
}

int DeclarationTable::FindRow(std::string_view name, int guess) const
{
    // A row whose name was never written is in no index, so FindRow never gives it.
    const bool named = guess > 0 && static_cast<std::size_t>(guess) < cells_[NameColumn].size();
    if (named && guess < rowCount_ && EqualFolded(Cell(NameColumn, guess), name) && !HasCaseTwins())
        return guess;
    return FindRow(name);
}

DeclarationTable::Match DeclarationTable::MatchName(std::string_view name) const
{
    const int first = FindRow(name);
    if (first < 0 || Cell(NameColumn, first) == name || !nameSlots_[NameSlot(name, FoldedHash(name))].twins)
        return {first, false};
    // Case twins are rare: a walk over the rows finds the exact one.
    int folded = 0;
    for (int row = first; row < rowCount_; ++row) {
        const std::string& rowName = Cell(NameColumn, row);
        if (rowName == name)
            return {row, false};
        folded += EqualFolded(rowName, name) ? 1 : 0;
    }
    return {first, folded > 1};
}

bool DeclarationTable::HasCaseTwins() const
{
    if (nameIndexStale_)
        RebuildNameIndex();
    return hasCaseTwins_;
}

std::size_t DeclarationTable::NameSlot(std::string_view name, std::size_t hash) const
{
    const std::vector<std::string>& names = cells_[NameColumn];
    const std::size_t mask = nameSlots_.size() - 1;
    const auto shortHash = static_cast<std::uint32_t>(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const NameSlotEntry& entry = nameSlots_[slot];
        if (entry.row == 0 ||
            (entry.hash == shortHash && EqualFolded(names[static_cast<std::size_t>(entry.row)], name)))
            return slot;
    }
}

void DeclarationTable::RebuildNameIndex() const
{
    const std::vector<std::string>& names = cells_[NameColumn];
    std::size_t slots = 16;
    while (slots < 2 * names.size())
        slots *= 2;
    nameSlots_.assign(slots, {});
    hasCaseTwins_ = false;
    for (std::size_t row = 1; row < names.size(); ++row) {
        const std::size_t hash = FoldedHash(names[row]);
        NameSlotEntry& slot = nameSlots_[NameSlot(names[row], hash)];
        if (slot.row == 0)
            slot = {static_cast<int>(row), static_cast<std::uint32_t>(hash)};
        else
            slot.twins = hasCaseTwins_ = true;
    }
    nameIndexStale_ = false;
}

bool DeclarationTable::SelectCell(int col, int row)
{
    if (!ProcsSelectCell(col, row))
        return false;
    currentCol_ = col;
    currentRow_ = row;
    return true;
}

void DeclarationTable::FormCreate()
{
    SetCell(KindColumn, 0, "Proc/Func");
    SetCell(NameColumn, 0, "Name");
    SetCell(IndexColumn, 0, "Index");
    SetCell(ParmsColumn, 0, "Parms");
}

void DeclarationTable::SetFuncType(std::string_view kind)
{
    SetCell(KindColumn, currentRow_, std::string(kind));
}

}  // namespace vintrel
