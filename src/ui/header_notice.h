#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "header/header_module.h"

namespace vintrel::ui {

// The header report for the notice box: a short report whole; a long one
// (windows.h leaves dozens of functions for the user) as its counts, with
// every line in the details.
struct HeaderNotice {
    QString summary;
    QString details;  // empty for a short report
};

// `optionLines` (what the header was read with) follow the report's first
// line; `parser` words the report.
HeaderNotice HeaderReportNotice(const HeaderModule& parser, const std::string& headerName,
                                const HeaderReport& report,
                                const QStringList& optionLines);

}  // namespace vintrel::ui
