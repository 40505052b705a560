#include <QApplication>
#include <QTimer>

#include "ui/command_line.h"
#include "ui/file_dialogs.h"
#include "ui/form1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintrel"));
    QApplication::setApplicationVersion(QStringLiteral(VINTREL_VERSION));
    // Lets the desktop match the window with its installed launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vintrel.Vintrel"));
    const QString file = vintrel::ui::FileFromCommandLine(QApplication::arguments());
    vintrel::ui::KeepNoDialogHistory();

    vintrel::ui::TForm1 Form1;
    Form1.showMaximized();
    // Once the window is up, so that a failure's box shows over it.
    if (!file.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, &file] { Form1.OpenFile(file); });
    QApplication::exec();
    return 0;
}
