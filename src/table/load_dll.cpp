#include "table/load_dll.h"

#include <unordered_map>

#include "scanner/dll_scanner.h"
#include "table/scan_dll.h"

namespace vintrel {

namespace {

// What the user gave a row: its kind and parameter text.
struct UserCells {
    std::string kind;
    std::string parms;
};

// Carries each shown row's kind and parameter text to the row of the same
// exact name after an open. Most opens list the names of the DLL before in
// the same rows (the same DLL again, a newer build of it): those keep their
// cells where they are; a map of the names is built only when a name first
// lies elsewhere. Rows are filled in order, each before its name is written.
class CarriedCells {
public:
    // Takes row 1 aside, which the reset empties.
    explicit CarriedCells(const DeclarationTable& table)
        : table_(table),
          shownRows_(table.RowCount()),
          firstName_(table.Cell(NameColumn, 1)),
          first_{table.Cell(KindColumn, 1), table.Cell(ParmsColumn, 1)}
    {
    }

    // Whether the row holds a parameter text after it.
    bool CarryInto(DeclarationTable& table, int row, const std::string& name)
    {
        if (row < shownRows_ && NameAt(row) == name) {
            if (row == 1) {
                table.SetCell(KindColumn, 1, first_.kind);
                table.SetCell(ParmsColumn, 1, first_.parms);
            }
        } else {
            if (!mapped_)
                MapNames();
            const auto carried = byName_.find(name);
            const bool found = carried != byName_.end();
            table.SetCell(KindColumn, row, found ? carried->second.kind : std::string());
            table.SetCell(ParmsColumn, row, found ? carried->second.parms : std::string());
        }
        return !table.Cell(ParmsColumn, row).empty();
    }

private:
    const std::string& NameAt(int row) const { return row == 1 ? firstName_ : table_.Cell(NameColumn, row); }

    // Every row before the first one whose name moved still holds its own
    // cells, so the map sees the table as it was; the first row of a name
    // wins, and rows with neither a kind nor a text take no room.
    void MapNames()
    {
        mapped_ = true;
        for (int row = 1; row < shownRows_; ++row) {
            UserCells cells =
                row == 1 ? first_ : UserCells{table_.Cell(KindColumn, row), table_.Cell(ParmsColumn, row)};
            if (!cells.kind.empty() || !cells.parms.empty())
                byName_.try_emplace(NameAt(row), std::move(cells));
        }
    }

    const DeclarationTable& table_;
    const int shownRows_;
    const std::string firstName_;
    const UserCells first_;
    bool mapped_ = false;
    std::unordered_map<std::string, UserCells> byName_;
};

void ResetTable(Workspace& workspace)
{
    DeclarationTable& table = workspace.Procs;
    table.SetRowCount(2);
    table.SetCell(KindColumn, 1, {});
    table.SetCell(NameColumn, 1, {});
    table.SetCell(ParmsColumn, 1, {});
    workspace.ProcCount = 0;
    workspace.OrdinalBase = 0;
    workspace.Machine = 0;
    workspace.Machines = {};
    table.SelectCell(ParmsColumn, table.CurrentRow());
}

// Gives the number of rows that took their parameter text back.
int FillTable(Workspace& workspace, const TDLLScanner& scanner, CarriedCells& carried)
{
    int textsCarried = 0;
    DeclarationTable& table = workspace.Procs;
    table.ReserveRows(static_cast<int>(scanner.NameCount()) + 1);
    scanner.ForEachName([&](const TExportEntry& entry) {
        const int row = ++workspace.ProcCount;
        table.SetRowCount(row + 1);
        std::string name(entry.Name);
        textsCarried += carried.CarryInto(table, row, name) ? 1 : 0;
        table.SetCell(NameColumn, row, std::move(name));
        table.SetCell(IndexColumn, row, std::to_string(entry.Index));
    });
    return textsCarried;
}

// The steps of an open from a scanner that has already checked the whole
// file, so a refused file changes nothing in the workspace.
void LoadFrom(Workspace& workspace, const std::string& path, LoadDLLWindowSteps& window, const TDLLScanner& scanner)
{
    window.HideSourcePanel();
    window.EnableControls();
    const std::string fileName = FileNamePart(path);
    workspace.CurrentDLL = fileName;
    window.ShowCurrentDLL(fileName);
    workspace.DLLName = WithoutExtension(fileName);
    window.ShowMainPanel();
    CarriedCells carried(workspace.Procs);
    const std::uint16_t machineBefore = workspace.Machine;
    ResetTable(workspace);
    // The same library again, or a newer version of it: the carried texts
    // still name the Const and Type sections' types, so those stay too.
    if (FillTable(workspace, scanner, carried) == 0 || scanner.fMachine != machineBefore)
        workspace.Bindings = {};
    workspace.OrdinalBase = scanner.fOrdinalBase;
    workspace.Machine = scanner.fMachine;
}

}  // namespace

std::string WithoutExtension(const std::string& fileNamePart)
{
    return fileNamePart.size() > 4 ? fileNamePart.substr(0, fileNamePart.size() - 4) : std::string();
}

std::string FileNamePart(const std::string& path)
{
    // "/" separates folders too, on Linux and on Windows.
    const std::size_t separator = path.find_last_of("\\:/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

void LoadDLL(Workspace& workspace, const std::string& path, LoadDLLWindowSteps& window)
{
    LoadFrom(workspace, path, window, ScanDllFile(path));
}

void LoadDLL(Workspace& workspace, const std::string& path)
{
    LoadDLLWindowSteps noWindow;
    LoadDLL(workspace, path, noWindow);
}

void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes,
             LoadDLLWindowSteps& window)
{
    LoadFrom(workspace, fileName, window, ScanDllBytes(fileName, bytes));
}

void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes)
{
    LoadDLLWindowSteps noWindow;
    LoadDLL(workspace, fileName, bytes, noWindow);
}

}  // namespace vintrel
