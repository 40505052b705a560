#pragma once

#include <functional>
#include <string>
#include <string_view>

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
// The same for a parameter text of the row's.
std::string Signature(std::string_view parms, bool useStdCall);

// The text with its comments ({ }, (* *), // to the line's end) each left
// out for a blank: a bracket or a comment's opening inside one is no part of
// a call. A quoted string is kept whole.
std::string WithoutComments(std::string_view text);

// The argument list of a call through the routine's procedural variable,
// from the text without its comments:
// "(A, B)" for "(A: Integer; var B: PChar): Integer;", empty without ")".
std::string ParmsToArgs(std::string_view parms);

// Whether `test` holds for one of the parameters' names in an argument list
// that ParmsToArgs made: "A" and "B" for "(const A, B)" (a modifier before a
// name is left out), none for an empty list. Each name is a view into `args`.
bool AnyArgumentName(std::string_view args, const std::function<bool(std::string_view)>& test);

}  // namespace vintrel
