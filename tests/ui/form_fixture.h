#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QToolButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

#include "fake_prompts.h"
#include "support/run_process.h"
#include "ui/elided_label.h"
#include "ui/find_bar.h"
#include "ui/form1.h"
#include "ui/procs_grid.h"
#include "ui/unit_pane.h"

namespace vintrel::test {

// The Tools.dll fixture: six exported names in this order.
QString ToolsDll();
inline const QStringList ToolsNames = {"AddNumbers", "CloseTool", "GetVersion", "OpenTool", "ResetTool", "SetMode"};

// What a mouse press on the grid brought up.
struct PressOutcome {
    bool menuOpened = false;
    QPoint menuAt;
    QStringList items;  // an empty text for a separator
};

// A shown TForm1 whose dialogs and boxes the test answers through `prompts`.
class FormTest : public ::testing::Test {
protected:
    FormTest();

    void Click(QWidget* control);
    void OpenDll(const QString& path);
    void OpenTools() { OpenDll(ToolsDll()); }

    // The centre of a table cell, in the grid's viewport.
    QPoint CellCentre(int col, int row) const;
    // Presses and releases `button` at `at` on `target` (the grid's viewport
    // unless given); when the kind menu opens, chooses `choice` or closes it.
    PressOutcome Press(Qt::MouseButton button, const QPoint& at, const QString& choice = {},
                       QWidget* target = nullptr);
    // Types ASCII text into the grid: the first key starts the editor.
    void Type(const std::string& text);

    const DeclarationTable& Table() const { return form.CurrentWorkspace().Procs; }
    std::string Cell(int col, int row) const { return Table().Cell(col, row); }
    std::pair<int, int> CurrentCell() const { return {Table().CurrentCol(), Table().CurrentRow()}; }
    // The cell the grid shows as current, in table coordinates.
    std::pair<int, int> GridCurrentCell() const;
    std::string PaneBytes() const;

    TempDir temp;
    FakePrompts* prompts;
    ui::TForm1 form;
};

}  // namespace vintrel::test
