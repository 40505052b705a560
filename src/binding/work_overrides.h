#pragma once

#include <optional>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/binding_workspace.h"
#include "table/declaration_table.h"

namespace vintrel {

// The routine choices a binding needs to give the rows of `work` (the
// window's or the page's table, made from the binding's DLLs): a row's kind
// and text only where they differ from what the DLLs, the units read, the
// headers and the export lists give, so that the file stays short and a new
// header still fills every row the user left alone. The binding's own
// choices for a row are kept where the row is still what they make (a
// parameter's mode, not its text), its chosen Pascal names always; its
// choices for exports the DLLs do not have are dropped.
std::vector<RoutineBinding> OverridesOfWork(const Binding& binding, const DeclarationTable& work,
                                            const HeaderImport& importHeader);

// The binding of a front end's work: the one opened before (if any), saved
// as `file`, with the DLLs open now, the machine of the first, and the units
// and headers read. A binding file reads its units before its headers, while
// a table may have read a unit after a header: the units go first, and
// OverridesOfWork, given the binding so ordered, keeps as choices what a
// later read gave.
Binding BindingOfWork(const std::optional<Binding>& opened, const std::string& file, const Workspace& workspace,
                      const std::string& dll, const std::string& other, std::vector<UnitSource> sources);

}  // namespace vintrel
