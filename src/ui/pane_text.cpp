#include "ui/pane_text.h"

namespace vintrel::ui {

QString TextFromBytes(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string BytesFromText(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

std::string WithCrLfLineEnds(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t copied = 0;
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
         at = bytes.find_first_of("\r\n", at)) {
        const bool crLf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
        text.append(bytes.substr(copied, at - copied));
        text += "\r\n";
        at += crLf ? 2 : 1;
        copied = at;
    }
    text.append(bytes.substr(copied));
    return text;
}

}  // namespace vintrel::ui
