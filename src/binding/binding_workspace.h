#pragma once

#include <functional>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "table/workspace.h"

namespace vintrel {

// Reads one C header into the workspace as --header does, with the binding's
// include folders, defines and machines' inputs; the front ends pass the
// header module's.
using HeaderImport = std::function<void(Workspace& workspace, const std::string& header, const Binding& binding)>;
// Notices and reports for the user (standard error, the window's notice).
using BindingNotice = std::function<void(const std::string& notice)>;

// The key of the machine of the DLL the workspace opened first: "win32" or "win64".
const char* OpenedMachineKey(const Workspace& workspace);

// The workspace a binding makes, in the steps of `vintrel-cli unit`: the DLL
// and the other machine's, each unit and header in order, the declarations
// list, then the binding's own: the export lists (what they leave out becomes
// (Ignore)), each routine's kind and text, the unit's name. Throws
// vintrel::Exception "FILE:LINE: KEY: reason" for a routine no export is
// named by, a DLL of the other machine than its key, and keys this version
// cannot apply yet. A routine named in `goneRoutines` (those of the unit made
// before that no export is now) is no error: its choices are stale, and the
// change report says so.
Workspace MakeWorkspace(const Binding& binding, const HeaderImport& importHeader, const BindingNotice& notice,
                        const std::vector<std::string>& goneRoutines = {});

}  // namespace vintrel
