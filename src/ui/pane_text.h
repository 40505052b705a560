#pragma once

#include <QString>
#include <string>
#include <string_view>

class QTextDocument;

namespace vintrel::ui {

// Bytes are Latin-1 characters in the window, so every byte 0 to 255 comes
// back unchanged.
QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);

// The pane's text as one byte a character with CR LF after every line.
// Throws vintrel::Exception, naming the character and its line, when a
// character has no single-byte form.
std::string PaneBytes(const QTextDocument& document);

}  // namespace vintrel::ui
