/*
 * Lays out the find field with its outcome text and turns the user's keys into signals. The bar
 * starts hidden; Open() shows it, edits and Return are passed on as TextEdited and NextWanted, and
 * whoever listens answers through ShowOutcome(). Escape hides the bar and emits Closed.
 */
#include "ui/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/single_byte_validator.h"

namespace vintrel::ui {

FindBar::FindBar(QWidget* parent) : QWidget(parent), Field(new QLineEdit(this)), Outcome(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    Field->setObjectName(QStringLiteral("FindText"));
    Field->setPlaceholderText(QStringLiteral("Name contains"));
    Field->setClearButtonEnabled(true);
    // Names hold single bytes; nothing else could ever match.
    Field->setValidator(new SingleByteValidator(Field));
    Outcome->setObjectName(QStringLiteral("FindOutcome"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Find:"), this));
    row->addWidget(Field, 1);
    row->addWidget(Outcome, 1);
    // textEdited comes from the user's edits and not from setText(), so filling the field from
    // code starts no search.
    connect(Field, &QLineEdit::textEdited, this, &FindBar::TextEdited);
    connect(Field, &QLineEdit::returnPressed, this, &FindBar::NextWanted);
    hide();
}

void FindBar::Open()
{
    show();
    Field->setFocus(Qt::ShortcutFocusReason);
    Field->selectAll();
}

QString FindBar::Text() const
{
    return Field->text();
}

void FindBar::ShowOutcome(const QString& outcome)
{
    Outcome->setText(outcome);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    // The field passes on the keys it does not use.
    if (event->key() == Qt::Key_Escape) {
        hide();
        // The old outcome is cleared so that it does not show beside the field at the next Open().
        Outcome->clear();
        emit Closed();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vintrel::ui
