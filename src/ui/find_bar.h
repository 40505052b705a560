#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace vintrel::ui {

// The small bar under the grid that finds a row by a part of its name. It
// only reports what the user asks for; the window moves the current cell.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with its text selected, ready for typing.
    void Open();
    QString Text() const;
    // A word on the last search beside the field: no match, or going round.
    void ShowOutcome(const QString& outcome);

    QLineEdit* Field;
    QLabel* Outcome;

signals:
    void TextEdited(const QString& text);
    void NextWanted();
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vintrel::ui
