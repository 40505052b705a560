#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vintrel {

enum Column : int { KindColumn = 0, NameColumn = 1, IndexColumn = 2, ParmsColumn = 3 };
inline constexpr int ColumnCount = 4;

// The four-column table of kinds, names, indexes and parameter texts.
// Row 0 is the header; rows 1 to RowCount() - 1 are the data rows.
//
// Cells are stored per column and row independently of RowCount(): lowering
// the count hides rows but keeps their texts, raising it shows them again.
class DeclarationTable {
public:
    // A new table has 5 rows (the grid's default), no texts and the current
    // cell (0, 1), where a fresh string grid has it.
    DeclarationTable() = default;

    // The text of a cell; the empty text for a cell never written.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    int RowCount() const { return rowCount_; }
    // Room for `count` rows in every column written up to there, so that a
    // column filled row by row is allocated once.
    void ReserveRows(int count);
    // A current cell beyond the new last row moves into the last row, in its
    // own column.
    void SetRowCount(int count);

    // The first data row below RowCount() whose name equals `name` when the
    // case of letters (A to Z and the Latin-1 letters) is ignored, or -1.
    int FindRow(std::string_view name) const;
    // FindRow's answer, trying row `guess` first: where no two names are
    // alike but for case, a guess whose name matches is the answer without
    // a probe of the index, so a reader that walks the names in the table's
    // order finds each where it looks first.
    int FindRow(std::string_view name, int guess) const;

    // The row a name given by the user means: the first data row holding it
    // byte for byte, else FindRow's. `caseTwins` is set when no row holds it
    // exactly and several hold it with case ignored ("_Exit" and "_exit").
    struct Match {
        int row = -1;
        bool caseTwins = false;
    };
    Match MatchName(std::string_view name) const;
    // Whether two rows' names are equal with case ignored (hidden rows too).
    bool HasCaseTwins() const;

    int CurrentCol() const { return currentCol_; }
    int CurrentRow() const { return currentRow_; }
    // Makes (col, row) the current cell if ProcsSelectCell allows it.
    bool SelectCell(int col, int row);
    // The selection rule: only the parameter cell of a data row may become current.
    static bool ProcsSelectCell(int col, int row) { return row > 0 && col > 2; }

    // Writes the header texts into row 0.
    void FormCreate();
    // Writes a kind (a kind menu item's caption) into the current row.
    void SetFuncType(std::string_view kind);

private:
    void RebuildNameIndex() const;
    // The slot holding the row of `name`, or the free slot where it belongs.
    std::size_t NameSlot(std::string_view name, std::size_t hash) const;

    std::array<std::vector<std::string>, ColumnCount> cells_;
    int rowCount_ = 5;
    int currentCol_ = 0;
    int currentRow_ = 1;

    // Finding a row by name: a hash table of row numbers (0 marks a free
    // slot) keyed by the rows' case-folded names, holding the first row of
    // each name; at most half full. Rebuilt after names change. Each slot
    // keeps its name's hash, so a probe compares names only when the hashes
    // agree and seldom reads a name it does not want.
    struct NameSlotEntry {
        int row = 0;
        std::uint32_t hash = 0;
        bool twins = false;  // more rows than this one hold the name, case ignored
    };
    mutable std::vector<NameSlotEntry> nameSlots_;
    mutable bool hasCaseTwins_ = false;
    mutable bool nameIndexStale_ = true;
};

}  // namespace vintrel
