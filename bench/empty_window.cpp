// The reference for the window's start: a Qt Widgets program that shows an
// empty window, maximized as Vintrel shows its own, and nothing else. With
// --text the window holds one line of text, which alone makes Qt set up its
// fonts (fontconfig, FreeType, HarfBuzz), as every window with words must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::unique_ptr<QWidget> window = QApplication::arguments().contains(QStringLiteral("--text"))
                                                ? std::make_unique<QLabel>(QStringLiteral("Vintrel"))
                                                : std::make_unique<QWidget>();
    window->showMaximized();
    return QApplication::exec();
}
