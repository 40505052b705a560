/*
 * Lets Qt's parser deal with the options, then allows at most one positional argument and returns
 * it as the file to open at start.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

namespace vintrel::ui {

QString FileFromCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes Pascal import units for Windows DLLs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A DLL to open, a unit (.pas, .pp, .p, .inc) to read or a C header (.h) to fill from, at start."),
        QStringLiteral("[FILE]"));
    parser.process(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("vintrel: give at most one FILE\n", stderr);
        std::fputs(qPrintable(parser.helpText()), stderr);
        // Two files or more end the process here with exit code 2, after the fault and the help
        // have gone to stderr.
        std::exit(2);
    }
    return files.value(0);
}

}  // namespace vintrel::ui
