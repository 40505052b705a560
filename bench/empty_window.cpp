// The reference for the window's start: a Qt Widgets program that shows an
// empty window, maximized as Vintrel shows its own, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.showMaximized();
    return QApplication::exec();
}
