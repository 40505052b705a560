/*
 * Carries the page's actions onto one workspace: a DLL fills the table, units and single cells
 * change its kinds and parameter texts, and Build turns the table into a unit's text. Files that
 * arrive as bytes are written below folder_ by Keep, since ReadUnit opens its file by path. Beside
 * the workspace, dllPath_, otherPath_ and sources_ record what the table was made from; each is
 * filled in only once the load it stands for has succeeded.
 */
#include "web/page_session.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "binding/binding_workspace.h"
#include "core/exception.h"
#include "generator/unit_generator.h"
#include "naming/identifier_plan.h"
#include "pascal_types/unknown_types.h"
#include "table/listed_rows.h"
#include "table/load_dll.h"
#include "table/other_machine.h"
#include "table/result_types.h"

namespace vintrel::web {

void PageSession::Open(const std::string& fileName, std::span<const unsigned char> bytes, const NoticeCallback& notice)
{
    // LoadDLL checks the whole file before it changes anything.
    LoadDLL(workspace_, fileName, bytes);
    // The record of the earlier work goes only now, so a refused file leaves it matching the
    // table. folder_ has to be set before Keep, which writes below it.
    binding_.reset();
    folder_ = files_.Loose();
    sources_.clear();
    otherPath_.clear();
    dllPath_ = Keep(FileNamePart(fileName), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (const std::string none = NoNamesNotice(workspace_); !none.empty() && notice)
        notice(none + ".");
}

void PageSession::OpenOther(const std::string& fileName, std::span<const unsigned char> bytes,
                            const NoticeCallback& notice)
{
    LoadOtherMachineDLL(workspace_, fileName, bytes);
    // Both machines' DLLs often have one name: the other's then goes in a folder named by its machine.
    const bool sameName = FileNamePart(fileName) == FileNamePart(dllPath_);
    // With win32 open and both files named zlib1.dll, the second is kept as win64/zlib1.dll; under
    // the bare name it would overwrite the first.
    const std::string otherMachine = std::string(OpenedMachineKey(workspace_)) == "win32" ? "win64" : "win32";
    otherPath_ = Keep((sameName ? otherMachine + "/" : "") + FileNamePart(fileName),
                      {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    notice(MachinePairNotice(workspace_));
}

std::string PageSession::Caption() const
{
    return workspace_.Machines.Open() ? MachinePairCaption(workspace_.Machines) : workspace_.CurrentDLL;
}

void PageSession::Read(const std::string& fileName, std::string_view text, const NoticeCallback& notice)
{
    // Kept: a binding file saved later names it.
    const std::string path = Keep(fileName.empty() ? "unit.pas" : FileNamePart(fileName), text);
    const UnitReadReport report = ReadUnit(workspace_, path, notice);
    // Reached only when ReadUnit returns, so a unit that throws is not listed. The false marks a
    // unit, not a header.
    sources_.push_back({false, path});
    if (const std::string unfound = ReadNotice(report); !unfound.empty())
        notice(unfound);
}

const std::string& PageSession::Build(const UnitOptions& options, const NoticeCallback& notice)
{
    UnitNotes notes;
    UnitOptions withNames = options;
    // The identifiers an opened binding file chose for routines.
    if (binding_)
        withNames.ChosenIdentifiers = binding_->options.ChosenIdentifiers;
    // unit_ is replaced only if generating succeeds; the reference returned below shows the next
    // build's text once that is made.
    unit_ = GenerateUnit(workspace_, withNames, &notes);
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

// `name`: a file name, or a folder and a file name.
std::string PageSession::Keep(const std::string& name, std::string_view bytes)
{
    // Joining an absolute path would replace folder_ altogether, so the root is taken off first:
    // "/a/b.dll" lands at a/b.dll below folder_.
    const std::filesystem::path path = folder_ / std::filesystem::path(name).relative_path();
    PageFiles::Write(path, bytes);
    return path.string();
}

bool PageSession::IsUserCell(int col, int row) const
{
    return (col == KindColumn || col == ParmsColumn) && row > 0 && row <= ListedRows(workspace_);
}

void PageSession::SetKind(int row, std::string_view kind)
{
    if (!IsUserCell(KindColumn, row))
        return;
    // SetFuncType is given no row and writes to the selected one, so the selection has to move
    // first.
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
    // Row r's text runs from the end before it (0 for row 1) to ends[r - 1]: "Function", "" and
    // "Procedure" give the ends 8, 8 and 17.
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
