#include "ui/pane_text.h"

#include <QTextDocument>

#include "core/exception.h"

namespace vintrel::ui {

namespace {

// `at` is where the character starts in `raw`; one outside the first plane
// takes two code units.
[[noreturn]] void RefuseCharacter(const QString& raw, qsizetype at, int line)
{
    const char32_t codePoint = QStringView(raw).mid(at, 2).toUcs4().value(0);
    const QString character = QString::fromUcs4(&codePoint, 1);
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    const QString message = QStringLiteral("The character \"%1\" (%2) in line %3 has no single-byte form; "
                                           "the unit was not saved")
                                .arg(character, code)
                                .arg(line);
    throw Exception(message.toLocal8Bit().toStdString());
}

}  // namespace

QString TextFromBytes(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string BytesFromText(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

std::string PaneBytes(const QTextDocument& document)
{
    // The raw text keeps every character as typed (toPlainText would turn a
    // no-break space into a blank); blocks are split by paragraph separators.
    const QString raw = document.toRawText();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(raw.size()) + static_cast<std::size_t>(document.blockCount()));
    int line = 1;
    for (qsizetype at = 0; at < raw.size(); ++at) {
        const QChar character = raw[at];
        if (character == QChar::ParagraphSeparator) {
            bytes += "\r\n";
            ++line;
        } else if (character.unicode() > 0xFF) {
            RefuseCharacter(raw, at, line);
        } else {
            bytes += static_cast<char>(character.unicode());
        }
    }
    return bytes;
}

}  // namespace vintrel::ui
