// ReadUnit on arbitrary unit bytes, into a table whose names the input may
// hit: only kinds and parameter texts change, and only to what a heading gives.

#include <array>
#include <string>

#include "check.h"
#include "core/exception.h"
#include "memory_file.h"
#include "reader/read_unit.h"
#include "table/kinds.h"

using vintrel::fuzz::Check;

namespace {

// The names of the seed units: one in two cases, one of Latin-1 letters
// (which the tokenizer never joins into a word), one that is also a header's.
constexpr std::array<const char*, 6> Names = {"Alpha", "ALPHA", "Beta", "Epsilon", "\xC9t\xE9", "Name"};
constexpr const char* OldKind = "Comment";
constexpr const char* OldParms = "old";

vintrel::DeclarationTable FreshTable()
{
    vintrel::DeclarationTable table;
    table.FormCreate();
    table.SetRowCount(static_cast<int>(Names.size()) + 1);
    for (int row = 1; row < table.RowCount(); ++row) {
        table.SetCell(vintrel::KindColumn, row, OldKind);
        table.SetCell(vintrel::NameColumn, row, Names[row - 1]);
        table.SetCell(vintrel::IndexColumn, row, std::to_string(row));
        table.SetCell(vintrel::ParmsColumn, row, OldParms);
    }
    return table;
}

void CheckRowsAfterReading(const vintrel::DeclarationTable& table)
{
    Check(table.RowCount() == static_cast<int>(Names.size()) + 1, "the row count changed");
    for (int row = 1; row < table.RowCount(); ++row) {
        Check(table.Cell(vintrel::NameColumn, row) == Names[row - 1], "a name changed");
        Check(table.Cell(vintrel::IndexColumn, row) == std::to_string(row), "an index changed");
        const std::string& kind = table.Cell(vintrel::KindColumn, row);
        const bool headingFound = vintrel::IsRoutineKind(kind);
        Check(headingFound || kind == OldKind, "a kind cell holds neither its old text nor a routine kind");
        Check(headingFound || table.Cell(vintrel::ParmsColumn, row) == OldParms,
              "a parameter text changed without a heading");
    }
}

// What a unit Vintrel wrote gives back is in the generator's form: each
// section's lines indented, each routine made from a macro a heading of its
// kind with a body from "begin" to "end;".
void CheckSections(const vintrel::UnitReadReport& report)
{
    for (const auto* section : {&report.sections.constants, &report.sections.types}) {
        for (const vintrel::PascalDeclaration& declaration : *section) {
            for (const std::string& line : declaration.lines)
                Check(!line.empty() && (line[0] == ' ' || line.starts_with("{$")), "a section line is not indented");
        }
    }
    for (const vintrel::PascalRoutine& routine : report.sections.routines) {
        Check(routine.heading.starts_with("Procedure ") || routine.heading.starts_with("Function "),
              "a macro's routine without its kind");
        Check(routine.body.size() >= 2 && routine.body.front() == " begin" && routine.body.back() == " end;",
              "a macro's routine body not from begin to end");
    }
    vintrel::UnfoundHeadingsNotice(report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vintrel::fuzz::MemoryFile file;
    file.Replace(data, size);
    vintrel::DeclarationTable table = FreshTable();
    try {
        const vintrel::UnitReadReport report = vintrel::ReadUnit(table, file.Path(), [](const std::string& notice) {
            Check(notice == "UNIT not found" || notice == "INTERFACE not found", "an unknown notice");
        });
        CheckSections(report);
    } catch (const vintrel::Exception&) {
        // "Invalid source file": the rows changed before it stay changed.
    }
    CheckRowsAfterReading(table);
    return 0;
}
