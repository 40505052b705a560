#include "ui/unit_pane.h"

#include <QKeyEvent>
#include <QMimeData>
#include <Qsci/qscilexerpascal.h>

#include "ui/pane_text.h"
#include "ui/single_byte_validator.h"

namespace vintrel::ui {

namespace {

// Wrapping makes Scintilla measure every line with Qt's text layout, some
// 40 microseconds a line; beyond this many lines a unit scrolls sideways
// instead, so that going to its end never stalls the window for seconds.
constexpr std::size_t MaxWrappedLines = 20000;

}  // namespace

UnitPane::UnitPane(const QFont& pixelFont, QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(false);
    setEolMode(EolWindows);
    setFont(pixelFont);
    // Scintilla sizes its styles in points only.
    QFont font = pixelFont;
    if (pixelFont.pixelSize() > 0)
        font.setPointSizeF(pixelFont.pixelSize() * 72.0 / logicalDpiY());
    auto* lexer = new QsciLexerPascal(this);
    lexer->setDefaultFont(font);
    // -1: every style of the lexer, so bold keywords keep the grid of columns.
    lexer->setFont(font, -1);
    setLexer(lexer);
    setMarginWidth(1, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WrapLongLines(true);
}

void UnitPane::WrapLongLines(bool wrap)
{
    setWrapMode(wrap ? WrapWord : WrapNone);
    SendScintilla(SCI_SETHSCROLLBAR, wrap ? 0L : 1L);
}

void UnitPane::SetBytes(std::string_view bytes)
{
    setUpdatesEnabled(false);
    // Lines inserted while wrapping is on are all measured at once; switched
    // on afterwards, it measures the lines in view and the rest when idle.
    WrapLongLines(false);
    ReplaceText(bytes, isModified());
    SendScintilla(SCI_GOTOPOS, 0L);
    WrapLongLines(static_cast<std::size_t>(SendScintilla(SCI_GETLINECOUNT)) <= MaxWrappedLines);
    setUpdatesEnabled(true);
}

void UnitPane::ReplaceText(std::string_view bytes, bool undoable)
{
    // No undo record of a replaced unit that nobody typed in: a built unit is
    // the pane's start, and recording a large one would copy it.
    if (undoable)
        SendScintilla(SCI_BEGINUNDOACTION);
    else
        SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    // Told of the change, QScintilla copies the whole text twice, once as a
    // QString for screen readers; one textChanged at the end tells it all.
    const long eventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    if (undoable) {
        // The new text goes in before the old one goes: Scintilla puts the
        // caret where the step it undoes last happened, so Ctrl+Z leaves it
        // at the start (the old text out first would leave it at the end).
        const long oldLength = SendScintilla(SCI_GETLENGTH);
        SendScintilla(SCI_SETTARGETRANGE, 0UL, 0L);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(bytes.size()), oldLength);
    } else {
        SendScintilla(SCI_CLEARALL);
        // One byte more than the text: a buffer that the text fills exactly is
        // moved to a bigger one as the text goes in.
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
    }
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
    if (undoable) {
        SendScintilla(SCI_ENDUNDOACTION);
    } else {
        SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    }
    SendScintilla(SCI_SETSAVEPOINT);
    emit textChanged();
}

std::string UnitPane::Bytes() const
{
    // Read in place, without a copy of the whole text on the way.
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return WithCrLfLineEnds(std::string_view(text, static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH))));
}

void UnitPane::keyPressEvent(QKeyEvent* event)
{
    if (!HasSingleByteForm(event->text())) {
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void UnitPane::inputMethodEvent(QInputMethodEvent* event)
{
    if (!HasSingleByteForm(event->commitString())) {
        event->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(event);
}

bool UnitPane::canInsertFromMimeData(const QMimeData* source) const
{
    // Dropped files are the window's to open, not text to insert.
    return !source->hasUrls() && source->hasText() && HasSingleByteForm(source->text());
}

QByteArray UnitPane::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    rectangular = false;
    return canInsertFromMimeData(source) ? QsciScintilla::fromMimeData(source, rectangular) : QByteArray();
}

}  // namespace vintrel::ui
