/*
 * Writes a finished ChangeReport in one of two forms: sentences sent line by line to standard
 * error, or one JSON document built up in a ChunkedOutput for standard output. The two helpers
 * each write one keyed array, and PrintChangeReport strings their calls together into the object.
 */
#include "cli/change_output.h"

#include "cli/chunked_output.h"
#include "cli/cli_support.h"
#include "cli/json_text.h"

namespace vintrel::cli {

namespace {

void AppendNames(ChunkedOutput& out, const char* key, const std::vector<std::string>& names)
{
    out.Append(key);
    out.Append(":[");
    for (std::size_t i = 0; i < names.size(); ++i) {
        AppendJsonSeparator(out, i);
        AppendJsonString(out, names[i]);
    }
    out.Append(']');
}

void AppendChanges(ChunkedOutput& out, const char* key, const std::vector<ChangedDeclaration>& changes)
{
    out.Append(key);
    out.Append(":[");
    for (std::size_t i = 0; i < changes.size(); ++i) {
        AppendJsonSeparator(out, i);
        out.Append("{\"name\":");
        AppendJsonString(out, changes[i].name);
        out.Append(",\"old\":");
        AppendJsonString(out, changes[i].old);
        out.Append(",\"new\":");
        AppendJsonString(out, changes[i].now);
        out.Append('}');
    }
    out.Append(']');
}

}  // namespace

void PrintChangeReport(const ChangeReport& report, bool json)
{
    if (!json) {
        for (const std::string& line : ChangeReportLines(report))
            PrintDiagnostic(line);
        return;
    }
    ChunkedOutput out;
    // The key texts carry the object's own punctuation: the first brings the opening brace, the
    // later ones the comma after the array before, so reordering these calls means moving the
    // punctuation too.
    AppendNames(out, "{\"added\"", report.added);
    AppendNames(out, ",\"removed\"", report.removed);
    AppendChanges(out, ",\"headings\"", report.headings);
    AppendChanges(out, ",\"records\"", report.records);
    AppendChanges(out, ",\"constants\"", report.constants);
    AppendChanges(out, ",\"machines\"", report.machines);
    AppendNames(out, ",\"staleOverrides\"", report.staleOverrides);
    out.Append("}\n");
    // Appending only fills the buffer, so without this call the document's tail would never be
    // written.
    out.Flush();
}

}  // namespace vintrel::cli
