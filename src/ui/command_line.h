#pragma once

#include <QString>
#include <QStringList>

namespace vintrel::ui {

// The window's command line: `vintrel [FILE]`, with --help and --version.
// Returns FILE, or an empty text when none is given. Prints the help, the
// version or the fault and ends the process for those, as Qt's parser does.
QString FileFromCommandLine(const QStringList& arguments);

}  // namespace vintrel::ui
