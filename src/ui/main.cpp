#include <QApplication>

#include "ui/file_dialogs.h"
#include "ui/form1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintrel"));
    // Lets the desktop match the window with its installed launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vintrel.Vintrel"));
    vintrel::ui::KeepNoDialogHistory();

    vintrel::ui::TForm1 Form1;
    Form1.showMaximized();
    QApplication::exec();
    return 0;
}
