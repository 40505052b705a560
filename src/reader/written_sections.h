#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/header_bindings.h"

namespace vintrel {

// The banner line Vintrel writes at the top of every unit: only such a unit's
// Const and Type sections are taken back, as they are in the form that the
// generator writes them again byte for byte.
bool WrittenByVintrel(std::string_view commentsBeforeUnit);

// The names of "{ From the Windows unit: A, B }" when it is the last line of
// `comments`; none otherwise.
std::vector<std::string> WindowsTypesIn(std::string_view comments);

// The identifiers that the lines of a section (its keyword first) declare,
// as far as they show them: what a report names of a section not read.
std::vector<std::string> NamesDeclaredIn(const std::vector<std::string>& sectionLines);

// The declaration lines of a section as WrittenSectionLines gives it, cut where a line declares a name
// (" Name =" or " Name:"); a comment line goes with the declaration below it.
std::vector<PascalDeclaration> DeclarationsOf(const std::vector<std::string>& sectionLines);

// The pointer constants of a Const section as the generator writes them after
// the types ("{$IFDEF FPC}" typed constants, "{$ELSE}" Pointer constants);
// none when the section is not that one, whole.
std::vector<PointerConstant> PointerConstantsOf(const std::vector<std::string>& sectionLines);

}  // namespace vintrel
