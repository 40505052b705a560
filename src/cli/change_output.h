#pragma once

#include "binding/change_report.h"

namespace vintrel::cli {

// The report of what changed: its sentences on standard error, or with
// `json` one JSON document on standard output: {"added": [names], "removed":
// [names], "headings", "records", "constants": [{"name", "old", "new"}],
// "staleOverrides": [texts]}.
void PrintChangeReport(const ChangeReport& report, bool json);

}  // namespace vintrel::cli
