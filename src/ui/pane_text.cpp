/*
 * Converts between the bytes of a unit and the window's text, and brings line ends to CR LF. Text
 * that already has only CR LF is found by counting and copied as it is; other text is rewritten
 * byte by byte.
 */
#include "ui/pane_text.h"

#include <cstring>

namespace vintrel::ui {

namespace {

std::size_t Count(std::string_view bytes, char byte)
{
    std::size_t count = 0;
    for (const char* at = bytes.data(), *end = at + bytes.size();
         (at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)))) != nullptr; ++at)
        ++count;
    return count;
}

// No CR or LF stands alone.
bool HasOnlyCrLfLineEnds(std::string_view bytes)
{
    std::size_t lineFeeds = 0;
    std::size_t crLf = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
        ++lineFeeds;
        crLf += at > 0 && bytes[at - 1] == '\r' ? 1 : 0;
    }
    // Both counts are needed: "a\r\nb\r" has one LF, in a pair, but two CRs, so the lone CR shows.
    return crLf == lineFeeds && Count(bytes, '\r') == crLf;
}

}  // namespace

QString TextFromBytes(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Only characters up to U+00FF survive; Latin-1 has no byte for others.
std::string BytesFromText(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

std::string WithCrLfLineEnds(std::string_view bytes)
{
    if (HasOnlyCrLfLineEnds(bytes))
        return std::string(bytes);
    std::string text;
    // Each lone line end adds a byte; for 1600 bytes this leaves room for 100.
    text.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte != '\r' && byte != '\n') {
            text += byte;
            continue;
        }
        text += "\r\n";
        // Skips the LF of a pair, so "\r\n" is one line end while "\n\r" is two.
        if (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
    }
    return text;
}

}  // namespace vintrel::ui
