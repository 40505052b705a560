#pragma once

#include <string>

#include "binding/binding.h"

namespace vintrel {

// The window's and the page's paths are absolute (dialogs give them so, and
// the page keeps its files in a folder of its own); a binding file names
// those near it relative to its folder, so that it moves with the project.
// "Near": below the same top folder (/home, /tmp, a drive) as the file; the
// system's headers (/usr/...) stay absolute. The paths are made relative to
// the working folder, which BindingFileText takes them from.
void MakePathsRelativeTo(Binding& binding, const std::string& bindingFile);

}  // namespace vintrel
