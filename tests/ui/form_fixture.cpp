/*
 * Carries out the steps the window tests share: showing the form, clicking its controls, choosing
 * from the grid's kind menu, typing into cells and reading back what is shown. Input is sent as
 * mouse and key events, and the mouse steps end by running pending events so that a test sees the
 * finished result.
 */
#include "form_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ui/procs_grid.h"

namespace vintrel::test {

QString ToolsDll()
{
    return QStringLiteral(UI_FIXTURES "/Tools.dll");
}

// The form owns the fake, and `prompts` is a plain pointer to it for the test's use. It must be
// declared before `form`, whose initialiser reads it.
FormTest::FormTest() : prompts(new FakePrompts), form(std::unique_ptr<ui::UserPrompts>(prompts))
{
    form.resize(760, 560);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
}

void FormTest::Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void FormTest::OpenDll(const QString& path)
{
    prompts->dllToOpen = path;
    Click(form.FileOpen);
}

QPoint FormTest::CellCentre(int col, int row) const
{
    // Table rows count from 1 and model rows from 0, so table row 6 is model row 5.
    return form.Procs->visualRect(form.Procs->model()->index(row - 1, col)).center();
}

PressOutcome FormTest::Press(Qt::MouseButton button, const QPoint& at, const QString& choice, QWidget* target)
{
    // The timer's lambda writes here by reference, so it must run before this function returns.
    PressOutcome outcome;
    // The kind menu runs its own event loop; this answers it from inside.
    QTimer::singleShot(0, [&outcome, &choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        outcome.menuOpened = true;
        outcome.menuAt = menu->pos();
        QAction* chosen = nullptr;
        for (QAction* item : menu->actions()) {
            outcome.items << item->text();
            if (!choice.isEmpty() && item->text() == choice)
                chosen = item;
        }
        // One branch or the other has to end the menu, or its event loop would keep the mouse
        // press below from returning.
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    QWidget* pressed = target ? target : form.Procs->viewport();
    QTest::mousePress(pressed, button, {}, at);
    QTest::mouseRelease(pressed, button, {}, at);
    // Without a menu the answer above runs here and finds nothing to do.
    QCoreApplication::processEvents();
    return outcome;
}

void FormTest::Type(const std::string& text)
{
    for (const char key : text) {
        // The editor is looked up again for each key: with "ab", "a" goes to the grid and opens
        // the editor, which then takes "b".
        QWidget* editor = form.Procs->CellEditor();
        QTest::keyClick(editor ? editor : static_cast<QWidget*>(form.Procs), key);
    }
}

std::pair<int, int> FormTest::GridCurrentCell() const
{
    const QModelIndex current = form.Procs->currentIndex();
    return {current.column(), current.row() + 1};
}

std::string FormTest::PaneBytes() const
{
    return form.Source->Bytes();
}

}  // namespace vintrel::test
