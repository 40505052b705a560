/*
 * Checks the table that lists routines below a header in row 0: what a new one holds, how it
 * shrinks and grows, which cells can become current and how a name is found. The tests fill small
 * tables with SetRowCount and SetCell, then read them back through Cell, FindRow and the current
 * position. A row count includes the header, so a count of N shows data rows 1 to N - 1. Rows past
 * the count are hidden: they keep their texts, but lookups pass over them.
 */
#include <gtest/gtest.h>

#include "table/declaration_table.h"
#include "table/workspace.h"

namespace vintrel {
namespace {

TEST(DeclarationTable, NewWorkspaceHasHeaderAndFiveRows)
{
    const Workspace workspace;
    const DeclarationTable& table = workspace.Procs;
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.Cell(KindColumn, 0), "Proc/Func");
    EXPECT_EQ(table.Cell(NameColumn, 0), "Name");
    EXPECT_EQ(table.Cell(IndexColumn, 0), "Index");
    EXPECT_EQ(table.Cell(ParmsColumn, 0), "Parms");
    EXPECT_EQ(table.Cell(ParmsColumn, 4), "");
    EXPECT_EQ(workspace.DLLName, "");
    EXPECT_EQ(workspace.ProcCount, 0);
    EXPECT_EQ(workspace.CurrentDLL, "(No DLL)");
}

TEST(DeclarationTable, LoweringRowCountHidesTextsThatComeBackWhenRaised)
{
    DeclarationTable table;
    table.SetRowCount(11);
    for (int row = 1; row <= 10; ++row)
        table.SetCell(ParmsColumn, row, "parms " + std::to_string(row));
    // Four rows leave the header and rows 1 to 3 in view. The texts of rows 4 to 10 must stay
    // stored, since the count of 11 below has to show them again unchanged.
    table.SetRowCount(4);
    EXPECT_EQ(table.RowCount(), 4);
    table.SetRowCount(11);
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(table.Cell(ParmsColumn, row), "parms " + std::to_string(row));
}

TEST(DeclarationTable, FindRowIgnoresCaseAndKeepsTheFirstRow)
{
    DeclarationTable table;
    table.SetRowCount(9);
    table.SetCell(NameColumn, 2, "CreateWindow");
    table.SetCell(NameColumn, 3, "Foo");
    table.SetCell(NameColumn, 7, "FOO");
    table.SetCell(NameColumn, 8, "\xC9t\xE9");  // Été in Latin-1

    EXPECT_EQ(table.FindRow("createwindow"), 2);
    EXPECT_EQ(table.FindRow("foo"), 3);
    // Row 7 holds exactly this spelling, yet row 3 is the answer: case plays no part, and the
    // lowest matching row wins.
    EXPECT_EQ(table.FindRow("FOO"), 3);
    // All three letters have the opposite case to row 8, the two accented ones included, so
    // folding has to cover Latin-1 and not just A to Z.
    EXPECT_EQ(table.FindRow("\xE9T\xC9"), 8);
    EXPECT_EQ(table.FindRow("Name"), -1) << "the header is never searched";
    EXPECT_EQ(table.FindRow("Fo"), -1);
}

TEST(DeclarationTable, FindRowSeesRenamesAndIgnoresHiddenRows)
{
    DeclarationTable table;
    table.SetRowCount(6);
    table.SetCell(NameColumn, 5, "Hidden");
    table.SetCell(NameColumn, 1, "First");
    // Looking the name up before the row is hidden matters: nothing remembered from this search
    // may answer for row 5 afterwards.
    EXPECT_EQ(table.FindRow("hidden"), 5);

    table.SetRowCount(3);
    EXPECT_EQ(table.FindRow("hidden"), -1);

    table.SetCell(NameColumn, 1, "Renamed");
    EXPECT_EQ(table.FindRow("first"), -1);
    EXPECT_EQ(table.FindRow("renamed"), 1);
}

TEST(DeclarationTable, FindRowWithAGuessGivesFindRowsAnswer)
{
    // Rows 1 to 4 shown, row 5 hidden, every name different but for case.
    DeclarationTable table;
    table.FormCreate();
    const char* const names[] = {"Alpha", "Beta", "Gamma", "Delta", "Hidden"};
    // Row 5 is written although it lies past the row count, so a cell can be filled while it is
    // hidden.
    for (int row = 1; row <= 5; ++row)
        table.SetCell(NameColumn, row, names[row - 1]);
    DeclarationTable twins = table;
    // The copy now has Beta in row 2 and BETA in row 3. A guess of 3 matches to the letter, but
    // the answer must still be 2.
    twins.SetCell(NameColumn, 3, "BETA");
    DeclarationTable longer = table;
    longer.SetRowCount(8);  // rows 6 and 7 shown, their names never written

    struct Case {
        const DeclarationTable& table;
        std::string_view name;
        int guess;
        int row;
    };
    const Case cases[] = {
        {table, "beta", 2, 2},    // the guess holds the name
        {table, "beta", 1, 2},    // another row holds it
        {table, "beta", 40, 2},   // the guess lies past the table
        {table, "zeta", 2, -1},   // no row holds it
        {table, "Name", 0, -1},   // the header is never a row
        {table, "hidden", 5, -1}, // a hidden row is no row
        {longer, "", 7, -1},      // a name never written is in no row
        {twins, "BETA", 3, 2},    // of names alike but for case, the first
        {twins, "beta", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " guessed at " + std::to_string(c.guess));
        // The guess may only speed the search up, so both forms must give the same row.
        EXPECT_EQ(c.table.FindRow(c.name, c.guess), c.row);
        EXPECT_EQ(c.table.FindRow(c.name), c.row);
    }
}

TEST(DeclarationTable, OnlyParameterCellsOfDataRowsCanBecomeCurrent)
{
    DeclarationTable table;
    table.SetRowCount(6);
    struct Case {
        int col, row;
        bool allowed;
    };
    for (const Case c : {Case{3, 1, true}, Case{3, 5, true}, Case{2, 5, false}, Case{0, 1, false}, Case{3, 0, false}}) {
        EXPECT_EQ(DeclarationTable::ProcsSelectCell(c.col, c.row), c.allowed) << c.col << "," << c.row;
        const int before = table.CurrentRow();
        EXPECT_EQ(table.SelectCell(c.col, c.row), c.allowed);
        // A refused cell leaves the position alone: after rows 1 and 5 are taken, the three
        // refused cases all find the current row still at 5.
        EXPECT_EQ(table.CurrentRow(), c.allowed ? c.row : before);
    }
}

TEST(DeclarationTable, CurrentCellMovesIntoTheLastRowWhenRowsGo)
{
    DeclarationTable table;
    table.SetRowCount(10);
    ASSERT_TRUE(table.SelectCell(ParmsColumn, 8));
    // Two rows are the header and row 1, so the current row 8 has to move to 2 - 1 = 1.
    table.SetRowCount(2);
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_EQ(table.CurrentCol(), ParmsColumn);
}

TEST(DeclarationTable, SetFuncTypeWritesTheKindOfTheCurrentRow)
{
    DeclarationTable table;
    // SetFuncType is given no row and writes to the current one, so a cell has to be selected
    // first.
    ASSERT_TRUE(table.SelectCell(ParmsColumn, 3));
    table.SetFuncType("(Ignore)");
    EXPECT_EQ(table.Cell(KindColumn, 3), "(Ignore)");
    EXPECT_EQ(table.Cell(KindColumn, 1), "");
}

}  // namespace
}  // namespace vintrel
