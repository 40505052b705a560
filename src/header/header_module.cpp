#include "header/header_module.h"

// The only symbol the plugin exports: everything else, the static libraries
// linked into it included, stays hidden.
extern "C" __attribute__((visibility("default"))) const vintrel::HeaderModule* vintrel_header_module()
{
    static constexpr vintrel::HeaderModule module{VINTREL_VERSION, &vintrel::ImportHeader, &vintrel::ReportLines};
    return &module;
}
