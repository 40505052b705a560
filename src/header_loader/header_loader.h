#pragma once

#include "header/header_module.h"

namespace vintrel {

// The header module, loaded on the first call: the plugin named by the
// environment variable VINTREL_HEADER_MODULE, else the one installed beside
// the program (../lib/vintrel/vintrel-header.so from its folder). Throws
// vintrel::Exception naming the library that could not be loaded (the
// plugin, or libclang that it needs) and the system's reason.
const HeaderModule& LoadHeaderModule();

}  // namespace vintrel
