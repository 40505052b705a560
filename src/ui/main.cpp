#include <QApplication>
#include <QTimer>
#include <string_view>

#include "ui/command_line.h"
#include "ui/file_dialogs.h"
#include "ui/form1.h"

namespace {

void NameTheApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VINTREL_VERSION));
}

// Whether the command line asks only for the help or the version, which need
// no display: the window's application would need one before it parses.
bool AsksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (const std::string_view option : {"--help", "-h", "-?", "--help-all", "--version", "-v"})
            if (argument == option)
                return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (AsksOnlyForText(argc, argv)) {
        const QCoreApplication text(argc, argv);
        NameTheApplication();
        // Prints the text and ends the process.
        vintrel::ui::FileFromCommandLine(QCoreApplication::arguments());
    }
    QApplication application(argc, argv);
    NameTheApplication();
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
