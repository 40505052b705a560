#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/change_report.h"
#include "table/kinds.h"

// The change report over workspaces made by hand: one routine's row as the
// old unit gave it and as the DLLs and headers give it now.

namespace vintrel {
namespace {

Workspace OneRoutine(const std::string& parms, const std::string* win32Parms)
{
    Workspace workspace;
    workspace.Procs.SetRowCount(2);
    workspace.Procs.SetCell(KindColumn, 1, std::string(KindFunction));
    workspace.Procs.SetCell(NameColumn, 1, "lv_scale");
    workspace.Procs.SetCell(ParmsColumn, 1, parms);
    if (win32Parms != nullptr)
        workspace.Bindings.win32Routines["lv_scale"] = {parms, *win32Parms};
    return workspace;
}

std::vector<std::string> HeadingNames(const ChangeReport& report)
{
    std::vector<std::string> names;
    for (const ChangedDeclaration& heading : report.headings)
        names.push_back(heading.name + ": " + heading.old + " -> " + heading.now);
    return names;
}

// Where a routine is written for each machine, win32's heading is compared
// on its own: a change there alone is reported under "on Win32", and a text
// one for both machines that changed is reported once, not once a machine.
TEST(ChangeReportHeadings, Win32sOwnHeadingIsComparedToo)
{
    const std::string wide = "(value: Int64):Int64; cdecl;";
    const std::string narrow = "(value: LongInt):LongInt; cdecl;";
    const std::string narrowTwo = "(value: LongInt; factor: LongInt):LongInt; cdecl;";
    const struct {
        Workspace old;
        Workspace now;
        std::vector<std::string> reported;
    } cases[] = {
        {OneRoutine(wide, &narrow), OneRoutine(wide, &narrow), {}},
        {OneRoutine(wide, &narrow), OneRoutine(wide, &narrowTwo),
         {"lv_scale on Win32: Function lv_scale" + narrow + " -> Function lv_scale" + narrowTwo}},
        {OneRoutine(narrow, nullptr), OneRoutine(narrowTwo, nullptr),
         {"lv_scale: Function lv_scale" + narrow + " -> Function lv_scale" + narrowTwo}},
        {OneRoutine(narrow, nullptr), OneRoutine(wide, &narrow),
         {"lv_scale: Function lv_scale" + narrow + " -> Function lv_scale" + wide}},
    };
    for (const auto& [old, now, reported] : cases) {
        const OldUnit oldUnit{old, {}, {}};
        EXPECT_EQ(HeadingNames(CompareWithOldUnit(oldUnit, now, Binding{})), reported);
    }
}

}  // namespace
}  // namespace vintrel
