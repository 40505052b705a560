#pragma once

#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/binding_workspace.h"
#include "header/header_parser.h"

namespace vintrel::ui {

// The Header dialog's options as a binding holds them, both ways: include
// folders, macros, each machine's own, the units used and the doc form.
HeaderOptions HeaderOptionsOfBinding(const Binding& binding);
void PutHeaderOptions(Binding& binding, const HeaderOptions& options);

// Reads a binding's headers through the header module, as Header does; the
// header report's lines go to `reportLines`.
HeaderImport WindowHeaderImport(std::vector<std::string>& reportLines);

}  // namespace vintrel::ui
