#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vintrel::ui {

// Bytes are Latin-1 characters in the window, so every byte 0 to 255 comes
// back unchanged.
QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);

// `bytes` with every line end (CR LF, a lone CR or a lone LF) written CR LF:
// the pane shows each as a line break, and the saved unit ends its lines so.
std::string WithCrLfLineEnds(std::string_view bytes);

}  // namespace vintrel::ui
