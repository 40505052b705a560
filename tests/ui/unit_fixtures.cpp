/*
 * Calls the library's loader, generator and reader directly, without the window, to give tests
 * their input units and a result to compare the window with.
 */
#include "unit_fixtures.h"

#include "form_fixture.h"
#include "generator/unit_generator.h"
#include "reader/read_unit.h"
#include "table/load_dll.h"

namespace vintrel::test {

std::string ToolsUnit(const std::vector<RowDeclaration>& declarations)
{
    Workspace workspace;
    LoadDLL(workspace, ToolsDll().toStdString());
    for (const RowDeclaration& declaration : declarations) {
        // Rows not listed stay as LoadDLL left them.
        workspace.Procs.SetCell(KindColumn, declaration.row, declaration.kind);
        workspace.Procs.SetCell(ParmsColumn, declaration.row, declaration.parms);
    }
    return GenerateUnit(workspace, UnitOptions{});
}

DeclarationTable ReadIntoCopy(const DeclarationTable& table, const std::string& unitFile)
{
    DeclarationTable copy = table;
    // The empty callback drops the strings the reader passes to it.
    ReadUnit(copy, unitFile, [](const std::string&) {});
    return copy;
}

}  // namespace vintrel::test
