#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "core/exception.h"
#include "ui/pane_text.h"

namespace vintrel::test {
namespace {

// What Save writes after Build put `bytes` into a pane.
std::string ThroughThePane(const std::string& bytes)
{
    QPlainTextEdit pane;
    pane.setPlainText(ui::TextFromBytes(bytes));
    return ui::PaneBytes(*pane.document());
}

TEST(PaneText, EveryByteButTheLineBreaksComesBackUnchanged)
{
    std::string line;
    for (int byte = 1; byte <= 255; ++byte) {
        if (byte != '\r' && byte != '\n')
            line += static_cast<char>(byte);
    }
    const std::string unit = "unit X;\r\n" + line + "\r\n{\xa0}\r\n";
    EXPECT_EQ(ThroughThePane(unit), unit);
}

TEST(PaneText, LoneLineBreaksInsideANameAreSavedAsCrLf)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A\rB\r\n", "A\r\nB\r\n"},
        {"A\nB\r\n", "A\r\nB\r\n"},
        {"A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},
        {"", ""},
        {"no line end", "no line end"},
    };
    for (const auto& [shown, saved] : cases)
        EXPECT_EQ(ThroughThePane(shown), saved) << shown;
}

TEST(PaneText, ACharacterBeyondOneByteIsNamedWithItsLine)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("ok\n\u20ac"), QStringLiteral("U+20AC"), QStringLiteral("line 2")},
        {QStringLiteral("a\nb\nc \U0001F600"), QStringLiteral("U+1F600"), QStringLiteral("line 3")},
        {QStringLiteral("\u0100"), QStringLiteral("U+0100"), QStringLiteral("line 1")},
    };
    for (const auto& [text, code, line] : cases) {
        QPlainTextEdit pane;
        pane.setPlainText(text);
        try {
            ui::PaneBytes(*pane.document());
            ADD_FAILURE() << code.toStdString() << " was accepted";
        } catch (const Exception& failure) {
            const QString message = QString::fromLocal8Bit(failure.what());
            EXPECT_TRUE(message.contains(code)) << message.toStdString();
            EXPECT_TRUE(message.contains(line)) << message.toStdString();
        }
    }
}

}  // namespace
}  // namespace vintrel::test
