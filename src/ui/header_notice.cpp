/*
 * Words a header report for a notice box, whole when short and as counts plus details when long.
 * The parser turns the report into lines and the option lines go in after the first; a long report
 * is worded a second time from a copy without its per-function lists.
 */
#include "ui/header_notice.h"

#include <QStringList>

#include "ui/pane_text.h"

namespace vintrel::ui {

namespace {

// A report of more lines than this keeps its per-function lines for the details.
constexpr qsizetype ShortReportLines = 6;

// The report's lines with the option lines after the first.
QStringList Lines(const std::vector<std::string>& lines, const QStringList& optionLines)
{
    QStringList texts;
    for (const std::string& line : lines) {
        texts << TextFromBytes(line);
        // The size is 1 only right after the first line, so the options go in once, and a report
        // without lines drops them.
        if (texts.size() == 1)
            texts << optionLines;
    }
    return texts;
}

}  // namespace

HeaderNotice HeaderReportNotice(const HeaderModule& parser, const std::string& headerName,
                                const HeaderReport& report,
                                const QStringList& optionLines)
{
    const QStringList all = Lines(parser.ReportLines(headerName, report), optionLines);
    // Option lines don't count towards the limit: 6 report lines with 3 option lines give 9 - 3 =
    // 6, still short.
    if (all.size() - optionLines.size() <= ShortReportLines)
        return {all.join(QLatin1Char('\n')), {}};
    // Only the copy loses its lists; the sizes below must come from `report`.
    HeaderReport counts = report;
    counts.mismatches.clear();
    counts.leftForUser.clear();
    QStringList summary = Lines(parser.ReportLines(headerName, counts), optionLines);
    if (!report.mismatches.empty())
        summary << QStringLiteral("Decoration mismatches, not filled: %1").arg(report.mismatches.size());
    if (!report.leftForUser.empty())
        summary << QStringLiteral("Left for you: %1").arg(report.leftForUser.size());
    summary << QStringLiteral("Every name and reason is in the details.");
    return {summary.join(QLatin1Char('\n')), all.join(QLatin1Char('\n'))};
}

}  // namespace vintrel::ui
