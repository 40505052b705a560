#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/declaration_table.h"

namespace vintrel {

// Whether the parameter text ends with a calling-convention directive
// ("; cdecl", "; stdcall;", "; cdecl; varargs", any case): such a row takes
// no stdcall from the unit's option.
bool EndsWithCallingConvention(std::string_view parms);

// Whether the directives that end the parameter text include "varargs"
// ("; cdecl; varargs", any case): the routine takes variable arguments.
bool TakesVariableArguments(std::string_view parms);

// Whether a routine with these parameters is declared stdcall by the unit's
// option: only where its text names no convention of its own.
bool TakesStdCallOption(std::string_view parms, bool useStdCall);

// What follows a routine's name in a declaration: the row's parameter text,
// completed with ";" and, when `useStdCall` and the text names no calling
// convention of its own, " stdcall;".
std::string Signature(const DeclarationTable& table, int row, bool useStdCall);

// The argument list of a call through the routine's procedural variable:
// "(A, B)" for "(A: Integer; var B: PChar): Integer;", empty without ")".
std::string ParmsToArgs(std::string_view parms);

// The parameters' names in an argument list that ParmsToArgs made, in order:
// "A", "B" for "(const A, B)" (a modifier before a name is left out), none
// for an empty list. They are views into `args`.
std::vector<std::string_view> ArgumentNames(std::string_view args);

}  // namespace vintrel
