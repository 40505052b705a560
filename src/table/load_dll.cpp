#include "table/load_dll.h"

#include <unordered_map>

#include "scanner/dll_scanner.h"

namespace vintrel {

namespace {

// Removes the last four characters, whatever they are; a shorter name leaves
// nothing, as no unit name can be made of it.
std::string WithoutExtension(const std::string& fileNamePart)
{
    return fileNamePart.size() > 4 ? fileNamePart.substr(0, fileNamePart.size() - 4) : std::string();
}

// The parameter texts of the shown rows by their exact names, the first row
// of a name winning; rows without a text take no room.
std::unordered_map<std::string, std::string> TextsByName(DeclarationTable& table)
{
    std::unordered_map<std::string, std::string> texts;
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& text = table.Cell(ParmsColumn, row);
        if (!text.empty())
            texts.try_emplace(table.Cell(NameColumn, row), text);
    }
    return texts;
}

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
    table.SelectCell(ParmsColumn, table.CurrentRow());
}

// Gives the number of rows that took their parameter text back.
int FillTable(Workspace& workspace, const TDLLScanner& scanner,
              std::unordered_map<std::string, std::string>& textsByName)
{
    int carried = 0;
    DeclarationTable& table = workspace.Procs;
    table.ReserveRows(static_cast<int>(scanner.NameCount()) + 1);
    scanner.ForEachName([&](const TExportEntry& entry) {
        const int row = ++workspace.ProcCount;
        table.SetRowCount(row + 1);
        table.SetCell(KindColumn, row, {});
        table.SetCell(NameColumn, row, std::string(entry.Name));
        table.SetCell(IndexColumn, row, std::to_string(entry.Index));
        const auto text = textsByName.find(table.Cell(NameColumn, row));
        carried += text == textsByName.end() ? 0 : 1;
        table.SetCell(ParmsColumn, row, text == textsByName.end() ? std::string() : text->second);
    });
    return carried;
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
    std::unordered_map<std::string, std::string> textsByName = TextsByName(workspace.Procs);
    const std::uint16_t machineBefore = workspace.Machine;
    ResetTable(workspace);
    // The same library again, or a newer version of it: the carried texts
    // still name the Const and Type sections' types, so those stay too.
    if (FillTable(workspace, scanner, textsByName) == 0 || scanner.fMachine != machineBefore)
        workspace.Bindings = {};
    workspace.OrdinalBase = scanner.fOrdinalBase;
    workspace.Machine = scanner.fMachine;
}

}  // namespace

std::string FileNamePart(const std::string& path)
{
    // "/" separates folders too, on Linux and on Windows.
    const std::size_t separator = path.find_last_of("\\:/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

void LoadDLL(Workspace& workspace, const std::string& path, LoadDLLWindowSteps& window)
{
    LoadFrom(workspace, path, window, TDLLScanner(path));
}

void LoadDLL(Workspace& workspace, const std::string& path)
{
    LoadDLLWindowSteps noWindow;
    LoadDLL(workspace, path, noWindow);
}

void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes,
             LoadDLLWindowSteps& window)
{
    LoadFrom(workspace, fileName, window, TDLLScanner(bytes));
}

void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes)
{
    LoadDLLWindowSteps noWindow;
    LoadDLL(workspace, fileName, bytes, noWindow);
}

}  // namespace vintrel
