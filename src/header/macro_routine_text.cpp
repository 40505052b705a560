/*
 * Writes translated macros as Pascal routines, each a heading and a body with one call.
 * MacroRoutineTextsFor finds the name the callee has in the unit, claims a name for the routine
 * and passes the result to Heading and CallLine. A routine whose callee has no name is left out
 * and records none itself, so the routines that call it drop out in the same pass.
 */
#include "header/macro_routine_text.h"

#include "naming/pascal_words.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

std::string Heading(const MacroRoutine& routine)
{
    std::string parameters;
    for (const DeclaredParameter& parameter : routine.parameters)
        parameters += (parameters.empty() ? "(" : "; ") + parameter.name + ": " + parameter.pascalType;
    if (!parameters.empty())
        parameters += ")";
    const bool function = !routine.resultType.empty();
    return std::string(function ? KindFunction : KindProcedure) + " " + routine.name + parameters +
           (function ? ":" + routine.resultType : "") + ";";
}

// For the callee Bar with the arguments a and 1 the line is "  Result:=Bar(a, 1);"; a procedure
// has no "Result:=", and a call without arguments no parentheses.
std::string CallLine(const MacroRoutine& routine, const std::string& callee)
{
    std::string arguments;
    for (const std::string& argument : routine.arguments)
        arguments += (arguments.empty() ? "(" : ", ") + argument;
    if (!arguments.empty())
        arguments += ")";
    return (routine.resultType.empty() ? "  " : "  Result:=") + callee + arguments + ";";
}

}  // namespace

MacroRoutineTexts MacroRoutineTextsFor(const std::vector<MacroRoutine>& routines,
                                       const std::unordered_map<std::string, std::string>& identifiers,
                                       std::unordered_set<std::string> unitNames)
{
    // A routine calls a function or one written before it (they come after
    // the routines they call), so one pass in order finds every callee's name.
    std::unordered_map<std::string, std::string> macroNames;
    MacroRoutineTexts texts;
    for (const MacroRoutine& routine : routines) {
        const auto& names = routine.calleeIsMacro ? macroNames : identifiers;
        const auto callee = names.find(routine.callee);
        if (callee == names.end()) {
            texts.notTranslated.push_back(routine.cName);
            continue;
        }
        // Heading must show the claimed name, which is set on a copy because the input is const.
        MacroRoutine named = routine;
        named.name = ClaimFreeName(named.name, unitNames);
        texts.routines.push_back({named.name, Heading(named), {" begin", CallLine(named, callee->second), " end;"}});
        texts.needs.insert(texts.needs.end(), routine.needs.begin(), routine.needs.end());
        // Recorded under the C name, by which later routines refer to their callee.
        macroNames.emplace(routine.cName, named.name);
    }
    return texts;
}

}  // namespace vintrel
