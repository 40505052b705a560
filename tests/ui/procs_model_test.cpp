/*
 * Checks that the grid's Qt model reads and writes the workspace's table directly, turning Latin-1
 * bytes into Unicode text and back. Loading replaces rows behind the model's back, so it has to
 * happen inside a ResetScope, which announces the reset to views even when the load throws.
 */
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "table/load_dll.h"
#include "ui/procs_model.h"

namespace vintrel::test {
namespace {

TEST(ProcsModel, IsAConsistentViewOverTheTableWithoutACopy)
{
    Workspace workspace;
    ui::ProcsModel model(workspace);
    // The tester follows the model's signals and aborts the program at the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    {
        // The inner block ends the reset before the row count is read.
        const ui::ProcsModel::ResetScope reset(model);
        LoadDLL(workspace, ToolsDll().toStdString());
    }
    ASSERT_EQ(model.rowCount(), ToolsNames.size());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");

    // Written past the model, so only a model without a copy shows it.
    workspace.Procs.SetCell(NameColumn, 2, "Renamed\xe9");
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Renamed\u00e9"));

    EXPECT_TRUE(model.setData(model.index(2, 3), QStringLiteral("(x: \u00ff)"), Qt::EditRole));
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, 3), "(x: \xff)");
    for (const int column : {0, 1, 2}) {
        EXPECT_FALSE(model.flags(model.index(2, column)).testFlag(Qt::ItemIsEditable));
        EXPECT_FALSE(model.setData(model.index(2, column), QStringLiteral("x"), Qt::EditRole));
    }
    EXPECT_EQ(workspace.Procs.Cell(KindColumn, 3), "");
}

TEST(ProcsModel, AFailingOpenStillEndsTheResetAndKeepsTheRows)
{
    Workspace workspace;
    ui::ProcsModel model(workspace);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TempDir temp;
    WriteFileBytes(temp.File("bad.dll"), "MZ");
    int resets = 0;
    // Counts finished resets: the scope must end its reset while the exception unwinds.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    EXPECT_ANY_THROW({
        const ui::ProcsModel::ResetScope reset(model);
        LoadDLL(workspace, temp.File("bad.dll"));
    });
    EXPECT_EQ(resets, 1);
    // A new workspace has four rows, and the failed load leaves them.
    EXPECT_EQ(model.rowCount(), 4);
}

}  // namespace
}  // namespace vintrel::test
