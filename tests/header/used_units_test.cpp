#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/exception.h"
#include "generator/unit_generator.h"
#include "header/import_header.h"
#include "pascal_types/unknown_types.h"
#include "reader/read_unit.h"
#include "reader/used_unit.h"
#include "support/run_process.h"
#include "table/kinds.h"

// Units that use units: base_lib.h and derived_lib.h of tests/windows, whose
// derived header includes the base one. tests/windows compiles the two units
// and runs a program through them under both Wines.

namespace vintrel {
namespace {

using test::TempDir;

constexpr std::uint16_t MachineAmd64 = 0x8664;
const std::string Fixtures = WINDOWS_FIXTURES;

// A workspace of a 64-bit DLL named `dll` whose rows are `exportNames`.
Workspace WorkspaceOf(const std::string& dll, const std::vector<std::string>& exportNames)
{
    Workspace workspace;
    workspace.DLLName = dll;
    workspace.Machine = MachineAmd64;
    workspace.Procs.SetRowCount(static_cast<int>(exportNames.size()) + 1);
    for (std::size_t i = 0; i < exportNames.size(); ++i)
        workspace.Procs.SetCell(NameColumn, static_cast<int>(i) + 1, exportNames[i]);
    return workspace;
}

std::vector<std::string> Names(const std::vector<PascalDeclaration>& declarations)
{
    std::vector<std::string> names;
    for (const PascalDeclaration& declaration : declarations) {
        if (!declaration.name.empty())
            names.push_back(declaration.name);
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// base_lib.pas as vintrel-cli writes it from base_lib.h, in `dir`.
std::string WriteBaseUnit(const TempDir& dir, const UnitOptions& options = {})
{
    Workspace base = WorkspaceOf("base_lib", {"base_check"});
    ImportHeader(base, Fixtures + "/base_lib.h", {});
    const std::string path = dir.File("base_lib.pas");
    test::WriteFileBytes(path, GenerateUnit(base, options));
    return path;
}

struct Derived {
    Workspace workspace = WorkspaceOf("derived_lib", {"derived_visit", "derived_weight", "derived_fill"});
    HeaderReport report;
};

Derived ImportDerived(const std::vector<std::string>& usedUnits)
{
    Derived derived;
    UseUnits(derived.workspace.Bindings, usedUnits);
    derived.report = ImportHeader(derived.workspace, Fixtures + "/derived_lib.h", {});
    return derived;
}

TEST(UsedUnits, TheBaseUnitsTypesAndConstantsAreNotDeclaredAgain)
{
    const TempDir dir;
    const Derived alone = ImportDerived({});
    const Derived derived = ImportDerived({WriteBaseUnit(dir)});
    const std::vector<std::string> aloneTypes = Names(alone.workspace.Bindings.types);
    const std::vector<std::string> types = Names(derived.workspace.Bindings.types);
    const std::vector<std::string> constants = Names(derived.workspace.Bindings.constants);
    // Alone, derived_lib's unit holds base_lib's types: the test below means something.
    for (const char* name : {"base_code", "base_item", "Pbase_item", "base_visit"}) {
        EXPECT_TRUE(Has(aloneTypes, name)) << name;
        EXPECT_FALSE(Has(types, name)) << name;
    }
    for (const char* name : {"BASE_VERSION", "BASE_OK", "BASE_BUSY", "BASE_FAIL"})
        EXPECT_FALSE(Has(constants, name)) << name;
    // derived_lib's own stay, and every routine is filled as without the unit.
    EXPECT_TRUE(Has(types, "derived_slot"));
    EXPECT_TRUE(Has(constants, "DERIVED_LIMIT"));
    EXPECT_EQ(derived.report.filled, 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(derived.workspace.Procs.Cell(ParmsColumn, row), alone.workspace.Procs.Cell(ParmsColumn, row));
    const std::vector<std::string> lines = ReportLines("derived_lib.h", derived.report);
    // The base unit's pointer type to its record counts with its types;
    // the enumeration's values come before the macro, in the parse's order.
    EXPECT_TRUE(Has(lines, "Types of the used units, not declared again: 4: base_code, base_item, Pbase_item, "
                           "base_visit"))
        << testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "Constants of the used units, not declared again: 4: BASE_OK, BASE_BUSY, BASE_FAIL, "
                           "BASE_VERSION"))
        << testing::PrintToString(lines);
}

// The interface uses the base unit in either form, beside the units the form
// uses anyway; a unit without used units keeps the clause it always had.
TEST(UsedUnits, TheInterfaceUsesTheBaseUnit)
{
    const TempDir dir;
    const Derived derived = ImportDerived({WriteBaseUnit(dir)});
    UnitOptions loader;
    loader.UseExternal = false;
    EXPECT_NE(GenerateUnit(derived.workspace, {}).find("\r\nInterface\r\n\r\nUses base_lib;\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(GenerateUnit(derived.workspace, loader).find("\r\nUses Windows,SysUtils,base_lib;\r\n"),
              std::string::npos);
    const Derived alone = ImportDerived({});
    EXPECT_EQ(GenerateUnit(alone.workspace, {}).find("Uses "), std::string::npos);
}

// Build's type check sees the types the used unit declares: the derived
// routines' texts name base_lib's record and callback type.
TEST(UsedUnits, BuildsTypeCheckSeesTheUsedUnitsTypes)
{
    const TempDir dir;
    const Derived derived = ImportDerived({WriteBaseUnit(dir)});
    EXPECT_EQ(UnknownTypes(derived.workspace, false), std::vector<std::string>());
    Workspace unseen = derived.workspace;
    unseen.Bindings.usedUnits.front().declared.clear();
    EXPECT_FALSE(UnknownTypes(unseen, false).empty());
}

// Read of the derived unit takes its uses clause back with its sections, so
// Build writes the same bytes: in both forms.
TEST(UsedUnits, ReadAndBuildKeepTheUsesClause)
{
    const TempDir dir;
    const Derived derived = ImportDerived({WriteBaseUnit(dir)});
    for (const bool external : {true, false}) {
        UnitOptions options;
        options.UseExternal = external;
        const std::string unit = GenerateUnit(derived.workspace, options);
        test::WriteFileBytes(dir.File("derived_lib.pas"), unit);
        Workspace again = WorkspaceOf("derived_lib", {"derived_visit", "derived_weight", "derived_fill"});
        ReadUnit(again, dir.File("derived_lib.pas"), [](const std::string& notice) { FAIL() << notice; });
        ASSERT_EQ(again.Bindings.usedUnits.size(), 1u);
        EXPECT_EQ(again.Bindings.usedUnits.front().name, "base_lib");
        EXPECT_EQ(GenerateUnit(again, options), unit) << (external ? "external" : "loader");
    }
}

// A loader unit serves as well as an external one; a unit Vintrel did not
// write from a header is refused with its name, and nothing is used.
TEST(UsedUnits, OnlyAUnitVintrelWroteFromAHeaderIsTaken)
{
    const TempDir dir;
    UnitOptions loader;
    loader.UseExternal = false;
    const UsedUnit fromLoader = ReadUsedUnit(WriteBaseUnit(dir, loader));
    EXPECT_EQ(fromLoader.name, "base_lib");
    EXPECT_TRUE(Has(fromLoader.declared, "base_item"));
    EXPECT_TRUE(Has(fromLoader.declared, "BASE_OK"));
    EXPECT_FALSE(Has(fromLoader.declared, "base_libHandle"));

    test::WriteFileBytes(dir.File("hand.pas"), "unit hand;\ninterface\ntype t = LongInt;\nimplementation\nend.\n");
    test::WriteFileBytes(dir.File("empty.pas"), "");
    for (const char* file : {"hand.pas", "empty.pas", "missing.pas"}) {
        HeaderBindings bindings;
        EXPECT_THROW(UseUnits(bindings, {WriteBaseUnit(dir), dir.File(file)}), Exception) << file;
        EXPECT_TRUE(bindings.usedUnits.empty()) << file;
    }
}

// One unit named twice, or in another letter case, is used once.
TEST(UsedUnits, AUnitIsUsedOnce)
{
    const TempDir dir;
    const std::string base = WriteBaseUnit(dir);
    std::string upper = test::ReadFileBytes(base);
    const std::size_t unitLine = upper.find("Unit base_lib;");
    ASSERT_NE(unitLine, std::string::npos);
    upper.replace(unitLine, 14, "Unit BASE_LIB;");
    test::WriteFileBytes(dir.File("BASE_LIB.pas"), upper);
    HeaderBindings bindings;
    UseUnits(bindings, {base, base});
    UseUnits(bindings, {base, dir.File("BASE_LIB.pas")});
    ASSERT_EQ(bindings.usedUnits.size(), 1u);
    EXPECT_EQ(bindings.usedUnits.front().name, "base_lib");
}

}  // namespace
}  // namespace vintrel
