/*
 * Turns the results of generating a unit into diagnostics for the user. Most messages come from
 * the UnitNotes that the generator filled, so generation has to be finished first; the last group
 * is worked out from the workspace alone. A note that comes back as an empty string prints
 * nothing.
 */
#include "cli/unit_notes.h"

#include <string>

#include "cli/cli_support.h"
#include "pascal_types/unknown_types.h"
#include "table/result_types.h"

namespace vintrel::cli {

void ReportNotes(const Workspace& workspace, const UnitNotes& notes)
{
    if (notes.unit != workspace.DLLName)
        PrintDiagnostic("the unit is named " + notes.unit + ", as \"" + workspace.DLLName +
                        "\" is no Pascal identifier; Free Pascal wants it saved as " + notes.unit + ".pas");
    const int renamed = notes.renamedRoutines;
    if (renamed > 0)
        PrintDiagnostic(std::to_string(renamed) + (renamed == 1 ? " identifier differs" : " identifiers differ") +
                        " from the export name; the unit gives each export name in a comment above its declaration");
    const std::string importedAtStart = ImportedAtStartNote(notes);
    if (!importedAtStart.empty())
        PrintDiagnostic(importedAtStart);
    if (const std::string leftOut = MacroRoutinesLeftOutNote(notes); !leftOut.empty())
        PrintDiagnostic(leftOut);
    if (const std::string unknown = UnknownTypesNote(notes.unknownTypes); !unknown.empty())
        PrintDiagnostic(unknown);
    // May yield several notes, each printed as its own diagnostic; an empty result prints none.
    for (const std::string& note : KindAndResultNotes(workspace))
        PrintDiagnostic(note);
}

}  // namespace vintrel::cli
