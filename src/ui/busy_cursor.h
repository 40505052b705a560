#pragma once

#include <QApplication>
#include <QCursor>

namespace vintrel::ui {

// The wait cursor for as long as the object lives, also when a command fails.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vintrel::ui
