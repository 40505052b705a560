#pragma once

#include <QLabel>

namespace vintrel::ui {

// A one-line label that keeps its whole text but draws it shortened with
// "…" in the middle where it does not fit; resting the pointer on it then
// shows the whole text. It never asks its container for the width of its text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as drawn now.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vintrel::ui
