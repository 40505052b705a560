/*
 * Lists a DLL's exports as tab-separated lines or as one JSON document. RunExports scans the file,
 * hands every named export to an ExportWriter, then the used address slots that no name pointed
 * to. The writer's constructor opens the JSON document and Finish closes and flushes it, so every
 * Write has to come between the two.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunked_output.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "scanner/dll_scanner.h"
#include "table/load_dll.h"
#include "table/scan_dll.h"

namespace vintrel::cli {

namespace {

// One line of the listing: a named export, or with --all an address-table
// slot that no name points to.
struct ExportRecord {
    std::uint32_t index;
    std::optional<std::string_view> name;
    std::string_view forwarder;  // empty unless the export is forwarded
};

// Writes the records as INDEX<TAB>NAME[<TAB>-> TARGET] lines or as one JSON
// document, chunk by chunk.
class ExportWriter {
public:
    ExportWriter(const TDLLScanner& scanner, std::string_view fileName, bool json, bool all)
        : base_(scanner.fOrdinalBase), json_(json), all_(all)
    {
        if (json_)
            AppendJsonHead(out_, fileName, scanner.fMachine, base_, "exports");
    }

    void Write(const ExportRecord& record)
    {
        if (json_)
            AppendJson(record);
        else
            AppendText(record);
        // Counted after the write, so the first record sees 0 and gets no comma before it.
        ++count_;
    }

    void Finish()
    {
        if (json_)
            AppendJsonTail(out_);
        out_.Flush();
    }

private:
    void AppendText(const ExportRecord& record)
    {
        out_.AppendNumber(record.index);
        out_.Append('\t');
        // An unnamed slot still has its tab, with an empty second field after it.
        out_.Append(record.name.value_or(std::string_view()));
        if (!record.forwarder.empty()) {
            out_.Append("\t-> ");
            out_.Append(record.forwarder);
        }
        out_.Append('\n');
    }

    void AppendJson(const ExportRecord& record)
    {
        AppendJsonSeparator(out_, count_);
        out_.Append("{\"index\":");
        out_.AppendNumber(record.index);
        out_.Append(",\"ordinal\":");
        // Widened to 64 bits before the addition, so a large base cannot wrap: index 3 with base 5
        // gives 8, and index 1 with base 0xFFFFFFFF gives 4294967296.
        out_.AppendNumber(std::uint64_t{record.index} + base_);
        out_.Append(",\"name\":");
        AppendJsonOrNull(record.name);
        // Without --all the key is left out altogether; with it, null means the export is not
        // forwarded.
        if (all_) {
            out_.Append(",\"forwarder\":");
            AppendJsonOrNull(record.forwarder.empty() ? std::nullopt : std::optional(record.forwarder));
        }
        out_.Append('}');
    }

    void AppendJsonOrNull(std::optional<std::string_view> text)
    {
        if (text)
            AppendJsonString(out_, *text);
        else
            out_.Append("null");
    }

    ChunkedOutput out_;
    std::uint32_t base_;
    bool json_;
    bool all_;
    std::size_t count_ = 0;
};

std::string_view ForwarderOf(const TDLLScanner& scanner, std::size_t index)
{
    // An index past the slots the scanner holds gives an empty view, which the writer takes as not
    // forwarded.
    return index < scanner.AddressCount() ? scanner.Address(index).Forwarder : std::string_view();
}

}  // namespace

// Straight from the scanner's tables to the output: the table adds nothing to a listing.
int RunExports(const std::vector<std::string>& args)
{
    const Arguments arguments = ParseArguments(args, {}, {"--all", "--json"});
    const std::string& path = SingleFile(arguments);
    const bool all = arguments.Has("--all");
    // The scan comes before the writer is made, so an exception from it leaves no half-written
    // document behind.
    const TDLLScanner scanner = ScanDllFile(path, all ? ExportTables::NamesAndAddresses : ExportTables::Names);
    ExportWriter writer(scanner, FileNamePart(path), arguments.Has("--json"), all);

    std::vector<bool> named(scanner.AddressCount());
    scanner.ForEachName([&](const TExportEntry& entry) {
        // Several names may share one slot: each is listed, and marking it again changes nothing.
        // A name whose index lies outside the table is listed too, but has no slot to mark.
        if (entry.Index < named.size())
            named[entry.Index] = true;
        writer.Write({entry.Index, entry.Name, ForwarderOf(scanner, entry.Index)});
    });
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (named[i])
            continue;  // listed above already
        const TExportAddress address = scanner.Address(i);
        // A zero address is a gap in the ordinals, where nothing is exported.
        if (address.Rva != 0)
            writer.Write({static_cast<std::uint32_t>(i), std::nullopt, address.Forwarder});
    }
    writer.Finish();
    return 0;
}

}  // namespace vintrel::cli
