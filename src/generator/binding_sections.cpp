#include "generator/unit_writer.h"

namespace vintrel {

namespace {

void WriteSection(const UnitWriter& w, const char* keyword, const std::vector<PascalDeclaration>& declarations)
{
    if (declarations.empty())
        return;
    w.out.AddLine(keyword);
    for (const PascalDeclaration& declaration : declarations) {
        for (const std::string& line : declaration.lines)
            w.out.AddLine(line);
    }
    w.out.AddLine("");
}

}  // namespace

// Constants first: the types' sections never refer to them, but a reader
// looks for the values first.
void WriteBindingSections(const UnitWriter& w)
{
    const HeaderBindings& bindings = w.workspace.Bindings;
    WriteSection(w, "Const", bindings.constants);
    WriteSection(w, "Type", bindings.types);
}

}  // namespace vintrel
