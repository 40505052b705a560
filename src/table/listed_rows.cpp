/*
 * Tells a DLL without names from a table no DLL was opened into yet, and rests the row count and
 * both notices on that one test.
 */
#include "table/listed_rows.h"

#include "table/kinds.h"

namespace vintrel {

namespace {

bool OpenedWithoutNames(const Workspace& workspace)
{
    // ProcCount is 0 before the first open too, so the caption must tell the two apart.
    return workspace.ProcCount == 0 && workspace.CurrentDLL != NoDLLCaption;
}

}  // namespace

int ListedRows(const Workspace& workspace)
{
    // Row 0 is no data row: a RowCount of 2 lists one.
    return OpenedWithoutNames(workspace) ? 0 : workspace.Procs.RowCount() - 1;
}

std::string NoNamesNotice(const Workspace& workspace)
{
    return OpenedWithoutNames(workspace) ? workspace.CurrentDLL + " exports no names" : std::string();
}

std::string NoRoutineNotice(const Workspace& workspace)
{
    const int rows = ListedRows(workspace);
    for (int row = 1; row <= rows; ++row) {
        if (IsRoutineKind(workspace.Procs.Cell(KindColumn, row)))
            return {};
    }
    return "No row is a Function or a Procedure, so the unit declares no routine: give rows their kinds in the "
           "Proc/Func column first";
}

}  // namespace vintrel
