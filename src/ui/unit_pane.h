#pragma once

#include <Qsci/qsciscintilla.h>
#include <string>
#include <string_view>

namespace vintrel::ui {

// The unit's text pane: a code editor with Pascal highlighting that holds
// the unit as bytes, one character each (Latin-1); it gives its text back
// with CR LF line ends.
// Characters without a single-byte form cannot be typed, pasted or dropped.
// Long lines wrap on the screen, except in a unit of some 20,000 lines or more.
class UnitPane : public QsciScintilla {
    Q_OBJECT

public:
    explicit UnitPane(const QFont& pixelFont, QWidget* parent = nullptr);

    // Replaces the whole text in one step, drawn once when it is done. Text
    // the user typed since the last replacement goes as one undo step, which
    // Ctrl+Z brings back; otherwise the undo history starts again from it.
    void SetBytes(std::string_view bytes);
    // The text as Save writes it.
    std::string Bytes() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    // The whole text, without change notices; an undo step when `undoable`.
    void ReplaceText(std::string_view bytes, bool undoable);
    // Long lines wrap at the pane's width, or scroll sideways.
    void WrapLongLines(bool wrap);
};

}  // namespace vintrel::ui
