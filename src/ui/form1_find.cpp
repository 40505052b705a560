// Finding a row by a part of its name, from the find bar under the grid.
#include "table/declaration_table.h"
#include "ui/find_bar.h"
#include "ui/form1.h"
#include "table/name_search.h"
#include "ui/pane_text.h"
#include "ui/procs_grid.h"
#include "ui/procs_model.h"

namespace vintrel::ui {

// Every edit searches from row 1, so the hit does not depend on where an earlier search stopped.
void TForm1::FindTextEdited()
{
    FindFrom(1, SearchDirection::Forward);
}

void TForm1::FindNext()
{
    FindFrom(workspace_.Procs.CurrentRow() + 1, SearchDirection::Forward);
}

void TForm1::FindPrevious()
{
    FindFrom(workspace_.Procs.CurrentRow() - 1, SearchDirection::Backward);
}

// The row is passed on unchecked: from the last row, FindNext asks for one past the end.
void TForm1::FindFrom(int row, SearchDirection direction)
{
    RunCommand([this, row, direction] {
        const std::string text = BytesFromText(Find->Text());
        const int found = FindNameContaining(workspace_.Procs, text, row, direction);
        // With no hit the current cell stays put; an empty text also clears the old message.
        if (found < 0) {
            Find->ShowOutcome(text.empty() ? QString() : QStringLiteral("No match"));
            return;
        }
        // From row 5 FindNext passes 6, so a hit at 3, or at 5 itself as the sole match, counts as
        // gone round; backward the test is mirrored.
        const bool wentRound = direction == SearchDirection::Forward ? found < row : found > row;
        Find->ShowOutcome(!wentRound                                   ? QString()
                          : direction == SearchDirection::Forward ? QStringLiteral("Went on from the top")
                                                                  : QStringLiteral("Went on from the bottom"));
        Procs->setCurrentIndex(model_->IndexOfCell(ParmsColumn, found));
    });
}

}  // namespace vintrel::ui
