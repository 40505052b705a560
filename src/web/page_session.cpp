#include "web/page_session.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/exception.h"
#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "pascal_types/unknown_types.h"
#include "table/listed_rows.h"
#include "table/load_dll.h"
#include "table/other_machine.h"
#include "table/result_types.h"

namespace vintrel::web {

namespace {

// A unit's bytes as a file that ReadUnit can read: in the browser the folder
// lies in the module's memory, so nothing reaches the user's disk. The bytes
// go in one write: emscripten's memory file grows its storage by an eighth
// at each of a file stream's buffer-sized writes, copying it every time.
class ScratchFile {
public:
    ScratchFile(const std::string& fileName, std::string_view text)
        : path_(std::filesystem::temp_directory_path() / std::filesystem::path(FileNamePart(fileName)).filename())
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path_.string().c_str(), "wb"), &std::fclose);
        if (!out || std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() || std::fclose(out.release()) != 0)
            throw Exception("Couldn't write file " + path_.string());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace

void PageSession::Open(const std::string& fileName, std::span<const unsigned char> bytes, const NoticeCallback& notice)
{
    // LoadDLL checks the whole file before it changes anything.
    LoadDLL(workspace_, fileName, bytes);
    if (const std::string none = NoNamesNotice(workspace_); !none.empty() && notice)
        notice(none + ".");
}

void PageSession::OpenOther(const std::string& fileName, std::span<const unsigned char> bytes,
                            const NoticeCallback& notice)
{
    LoadOtherMachineDLL(workspace_, fileName, bytes);
    notice(MachinePairNotice(workspace_));
}

std::string PageSession::Caption() const
{
    return workspace_.Machines.Open() ? MachinePairCaption(workspace_.Machines) : workspace_.CurrentDLL;
}

void PageSession::Read(const std::string& fileName, std::string_view text, const NoticeCallback& notice)
{
    const ScratchFile file(fileName.empty() ? "unit.pas" : fileName, text);
    if (const std::string unfound = ReadNotice(ReadUnit(workspace_, file.Path(), notice));
        !unfound.empty())
        notice(unfound);
}

const std::string& PageSession::Build(const UnitOptions& options, const NoticeCallback& notice)
{
    UnitNotes notes;
    unit_ = GenerateUnit(workspace_, options, &notes);
    if (const std::string none = NoRoutineNotice(workspace_); !none.empty())
        notice(none + ".");
    if (const std::string importedAtStart = ImportedAtStartNote(notes); !importedAtStart.empty())
        notice(importedAtStart + ".");
    if (const std::string leftOut = MacroRoutinesLeftOutNote(notes); !leftOut.empty())
        notice(leftOut + ".");
    if (const std::string unknown = UnknownTypesNote(notes.unknownTypes); !unknown.empty())
        notice(unknown + ".");
    for (const std::string& note : KindAndResultNotes(workspace_))
        notice(note + ".");
    return unit_;
}

bool PageSession::IsUserCell(int col, int row) const
{
    return (col == KindColumn || col == ParmsColumn) && row > 0 && row <= ListedRows(workspace_);
}

void PageSession::SetKind(int row, std::string_view kind)
{
    if (!IsUserCell(KindColumn, row))
        return;
    workspace_.Procs.SelectCell(ParmsColumn, row);
    workspace_.Procs.SetFuncType(kind);
}

void PageSession::SetCell(int col, int row, std::string text)
{
    if (IsUserCell(col, row))
        workspace_.Procs.SetCell(col, row, std::move(text));
}

PageSession::ColumnTexts PageSession::Column(int col) const
{
    ColumnTexts column;
    const int rows = ListedRows(workspace_);
    column.ends.reserve(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        column.texts += workspace_.Procs.Cell(col, row);
        column.ends.push_back(static_cast<std::uint32_t>(column.texts.size()));
    }
    return column;
}

int PageSession::FindName(std::string_view text, int from, SearchDirection direction) const
{
    return ListedRows(workspace_) == 0 ? -1 : FindNameContaining(workspace_.Procs, text, from, direction);
}

std::string PageSession::UnitName() const
{
    return UnitIdentifier(workspace_);
}

}  // namespace vintrel::web
