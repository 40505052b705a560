/*
 * Checks that the source pane works as a byte store: what SetBytes puts in, Bytes gives back,
 * apart from lone line breaks, which become CR LF. Each character on screen stands for one Latin-1
 * byte, so typing and pasting accept only characters up to U+00FF. SetBytes also clears the undo
 * history, signals the change and picks the wrap mode by the size of the text.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "typing.h"
#include "ui/pane_text.h"
#include "ui/unit_pane.h"

namespace vintrel::test {
namespace {

QFont PaneFont()
{
    return QFont(QStringLiteral("monospace"));
}

// What Save writes after Build put `bytes` into a pane.
std::string ThroughThePane(const std::string& bytes)
{
    ui::UnitPane pane(PaneFont());
    pane.SetBytes(bytes);
    return pane.Bytes();
}

// Gives 253 bytes: 1 to 255 without CR and LF, which the pane may rewrite and which have a test of
// their own.
std::string EveryByteButZeroAndTheLineBreaks()
{
    std::string line;
    for (int byte = 1; byte <= 255; ++byte) {
        if (byte != '\r' && byte != '\n')
            line += static_cast<char>(byte);
    }
    return line;
}

TEST(PaneText, EveryByteButTheLineBreaksComesBackUnchanged)
{
    const std::string unit = "unit X;\r\n" + EveryByteButZeroAndTheLineBreaks() + "\r\n{\xa0}\r\n";
    EXPECT_EQ(ThroughThePane(unit), unit);
}

TEST(PaneText, EveryByteSurvivesAnEditBesideIt)
{
    const std::string line = EveryByteButZeroAndTheLineBreaks();
    ui::UnitPane pane(PaneFont());
    pane.SetBytes("unit X;\r\n" + line + "\r\nend.\r\n");
    pane.show();
    pane.setFocus();
    // Index 4 on the first line is just after "unit", so the typed byte 0xE9 and the new line come
    // between it and " X;". The line holding all the other bytes must not change.
    pane.setCursorPosition(0, 4);
    TypeCharacters(&pane, QStringLiteral("\u00e9"));
    QTest::keyClick(&pane, Qt::Key_Return);
    EXPECT_EQ(pane.Bytes(), "unit\xe9\r\n X;\r\n" + line + "\r\nend.\r\n");
}

TEST(PaneText, LoneLineBreaksInsideANameAreSavedAsCrLf)
{
    // A CR LF pair stays one break, but LF followed by CR is two lone breaks and becomes two
    // pairs. A text without a final line end gets none added.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A\rB\r\n", "A\r\nB\r\n"},
        {"A\nB\r\n", "A\r\nB\r\n"},
        {"A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},
        {"A\n\rB", "A\r\n\r\nB"},
        {"", ""},
        {"no line end", "no line end"},
    };
    for (const auto& [shown, saved] : cases)
        EXPECT_EQ(ThroughThePane(shown), saved) << shown;
}

TEST(PaneText, BuildStartsThePanesUndoHistoryAfresh)
{
    ui::UnitPane pane(PaneFont());
    pane.SetBytes("first\r\n");
    pane.SetBytes("second\r\n");
    // If the second SetBytes could be undone, undo would bring back "first".
    EXPECT_FALSE(pane.isUndoAvailable());
    pane.undo();
    EXPECT_EQ(pane.Bytes(), "second\r\n");
}

TEST(PaneText, BuildTellsThatTheTextChanged)
{
    ui::UnitPane pane(PaneFont());
    // The spy is attached after construction, so it counts only what SetBytes signals: once,
    // however the text is replaced.
    const QSignalSpy changes(&pane, &QsciScintilla::textChanged);
    pane.SetBytes("unit X;\r\n");
    EXPECT_EQ(changes.count(), 1);
}

TEST(PaneText, CharactersWithoutASingleByteFormAreRefusedAsTypedOrPasted)
{
    // U+0100 is the first character past the single-byte range, and the last one takes two UTF-16
    // units, so it also tests a surrogate pair.
    const std::vector<QString> refused = {QStringLiteral("\u20ac"), QStringLiteral("\u0100"),
                                          QStringLiteral("\U0001F600")};
    for (const QString& character : refused) {
        ui::UnitPane pane(PaneFont());
        pane.SetBytes("ab");
        pane.show();
        pane.setFocus();
        pane.setCursorPosition(0, 1);
        TypeCharacters(&pane, character);
        // The leading x could be stored, but the paste is refused as a whole, so it must not
        // appear either.
        QApplication::clipboard()->setText(QStringLiteral("x") + character);
        pane.paste();
        EXPECT_EQ(pane.Bytes(), "ab") << character.toStdString();
    }
}

TEST(PaneText, LatinOneCharactersAreTypedAndPastedAsOneByteEach)
{
    ui::UnitPane pane(PaneFont());
    pane.show();
    pane.setFocus();
    TypeCharacters(&pane, QStringLiteral("\u00ff\u00a0"));
    // The lone LF in the pasted text is stored as CR LF, like one given to SetBytes.
    QApplication::clipboard()->setText(QStringLiteral("\u00e9\nz"));
    pane.paste();
    EXPECT_EQ(pane.Bytes(), "\xff\xa0\xe9\r\nz");
}

TEST(PaneText, LongLinesWrapExceptInAHugeUnit)
{
    ui::UnitPane pane(PaneFont());
    std::string huge;
    // 100000 lines of 12 bytes make 1.2 million bytes.
    for (int line = 0; line < 100000; ++line)
        huge += "  Routine;\r\n";
    // Both texts go through the same pane, so the mode has to be chosen anew at each SetBytes.
    for (const auto& [text, wraps] : {std::pair{std::string("unit X;\r\n"), true}, std::pair{huge, false}}) {
        pane.SetBytes(text);
        EXPECT_EQ(pane.wrapMode() != QsciScintilla::WrapNone, wraps);
        // The horizontal scroll bar is there only without wrapping, when long lines run past the
        // edge.
        EXPECT_EQ(pane.SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR) != 0, !wraps);
    }
}

}  // namespace
}  // namespace vintrel::test
