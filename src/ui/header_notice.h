#pragma once

#include <QString>
#include <string>

#include "header/import_header.h"

namespace vintrel::ui {

// The header report for the notice box: a short report whole; a long one
// (windows.h leaves dozens of functions for the user) as its counts, with
// every line in the details.
struct HeaderNotice {
    QString summary;
    QString details;  // empty for a short report
};

HeaderNotice HeaderReportNotice(const std::string& headerName, const HeaderReport& report);

}  // namespace vintrel::ui
