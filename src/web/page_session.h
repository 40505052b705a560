#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/binding.h"
#include "generator/unit_options.h"
#include "reader/read_unit.h"
#include "table/name_search.h"
#include "table/workspace.h"
#include "web/page_files.h"

namespace vintrel::web {

// The page's working state: the window's workspace and the last unit built.
// Files come as their names and bytes, since a page has no paths to give.
class PageSession {
public:
    // Fills the table from a DLL's bytes. A file the scanner refuses throws
    // its message and leaves the workspace as it was; a file that exports no
    // names is a notice, as in the window.
    void Open(const std::string& fileName, std::span<const unsigned char> bytes, const NoticeCallback& notice = {});

    // Opens the same library's DLL for the other Windows machine beside the
    // open one, as the window's Other Machine does; the notice gives what
    // differs between the machines. A refused file throws and changes nothing.
    void OpenOther(const std::string& fileName, std::span<const unsigned char> bytes, const NoticeCallback& notice);
    // The open DLL's name, or both DLLs' names when the other machine's is open.
    std::string Caption() const;

    // Reads kinds and parameter texts from a unit's bytes, as ReadUnit does
    // from its file; rows changed before a failure stay changed. Headings
    // that found no row are a notice, as in the window.
    void Read(const std::string& fileName, std::string_view text, const NoticeCallback& notice);

    // The unit for the table with these options, kept until the next build;
    // a table with no routine row and routines a loader unit imports at start
    // are notices, as in the window.
    const std::string& Build(const UnitOptions& options, const NoticeCallback& notice);
    const std::string& Unit() const { return unit_; }

    // The kind menu's choice for a data row, written as the window's menu
    // writes it into the current row.
    void SetKind(int row, std::string_view kind);
    // A data row's kind or parameter text as it was (an undone change) or as
    // the user typed it; other columns and rows are left alone.
    void SetCell(int col, int row, std::string text);

    // The find bar's search: the first row from `from` on, going round the
    // table the given way, whose name holds `text` (case ignored); -1 for none.
    int FindName(std::string_view text, int from, SearchDirection direction) const;

    // A column's texts of the listed rows, one after another, and where each
    // ends: the page takes a whole column in one call (Read's undo step
    // compares the kinds and parameters before and after).
    struct ColumnTexts {
        std::string texts;
        std::vector<std::uint32_t> ends;
    };
    ColumnTexts Column(int col) const;

    // A file the user gave beside a binding file: its name and bytes.
    struct NamedFile {
        std::string name;
        std::string bytes;
    };
    // Makes the table a binding file gives, as vintrel-cli build does, from
    // the DLLs and units it names, found among `files` by their file names
    // (two DLLs of one name by their machines). The page cannot read C
    // headers: it keeps the file's header entries, writes them back on save,
    // and the notice names them. A bad file, or one whose files are not
    // given, throws and changes nothing.
    void OpenBinding(const std::string& fileName, std::string_view text, const std::vector<NamedFile>& files,
                     const NoticeCallback& notice);
    // The options of the binding file opened last, for the page's boxes.
    std::optional<UnitOptions> BindingOptions() const;
    // The binding file of the page's work, named `fileName`: the DLLs and
    // units by their names beside it (or as the file opened named them), the
    // options, and the table's own kinds and texts where they differ from
    // what the DLLs and units give.
    std::string BindingText(const std::string& fileName, const UnitOptions& options) const;

    const Workspace& CurrentWorkspace() const { return workspace_; }
    // The name the unit is saved under, without its extension.
    std::string UnitName() const;

private:
    bool IsUserCell(int col, int row) const;
    std::string Keep(const std::string& name, std::string_view bytes);

    Workspace workspace_;
    std::string unit_;
    // What the work is made from, by the paths of the page's own files:
    // where files opened now are kept, the DLLs, the units read in order,
    // and the binding file opened last.
    PageFiles files_;
    std::filesystem::path folder_ = files_.Loose();
    std::string dllPath_;
    std::string otherPath_;
    std::vector<UnitSource> sources_;
    std::optional<Binding> binding_;
};

}  // namespace vintrel::web
