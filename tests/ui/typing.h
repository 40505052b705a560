#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>

namespace vintrel::test {

// Types any characters, one key event each, as a keyboard layout that has
// them would (QTest types ASCII only).
inline void TypeCharacters(QWidget* target, const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
}

}  // namespace vintrel::test
