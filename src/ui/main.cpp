#include <QApplication>
#include <QIcon>
#include <QSettings>

#include "ui/form1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vintrel.svg")));
    // Qt's file dialog keeps a history in Qt's settings file; the program
    // writes nothing but units, so those settings go nowhere.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));

    vintrel::ui::TForm1 Form1;
    Form1.showMaximized();
    QApplication::exec();
    return 0;
}
