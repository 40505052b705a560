/*
 * Reads finished units back to learn which names they declare, and lists them in the bindings of a
 * unit that uses them. UseUnits reads the files through ReadUsedUnit, which turns every notice of
 * the reader into an exception.
 */
#include "reader/used_unit.h"

#include "core/exception.h"
#include "reader/read_unit.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

std::vector<std::string> DeclaredNames(const HeaderBindings& sections)
{
    std::vector<std::string> names;
    for (const auto* declarations : {&sections.constants, &sections.types}) {
        for (const PascalDeclaration& declaration : *declarations) {
            // A declaration made of lines that declare nothing, such as lone comments, has no
            // name.
            if (!declaration.name.empty())
                names.push_back(declaration.name);
        }
    }
    for (const PointerConstant& constant : sections.pointerConstants)
        names.push_back(constant.name);
    return names;
}

}  // namespace

UsedUnit ReadUsedUnit(const std::string& fileName)
{
    // Its headings find no rows here: only its sections count.
    DeclarationTable table;
    const UnitReadReport report =
        ReadUnit(table, fileName, [&](const std::string& notice) { throw Exception(fileName + ": " + notice); });
    UsedUnit unit{report.unitName, DeclaredNames(report.sections)};
    if (unit.declared.empty())
        throw Exception(fileName + " declares no constant or type that Vintrel wrote from a header");
    return unit;
}

void UseUnits(HeaderBindings& bindings, const std::vector<std::string>& files)
{
    // Every file is read before `bindings` is touched, so an exception leaves it unchanged.
    std::vector<UsedUnit> units;
    for (const std::string& file : files)
        units.push_back(ReadUsedUnit(file));
    for (UsedUnit& unit : units) {
        bool present = false;
        // Units added in earlier turns are compared too, so a file given twice counts once.
        for (const UsedUnit& used : bindings.usedUnits)
            present = present || UpperAscii(used.name) == UpperAscii(unit.name);
        if (!present)
            bindings.usedUnits.push_back(std::move(unit));
    }
}

}  // namespace vintrel
