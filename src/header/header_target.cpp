#include "header/header_target.h"

#include "scanner/pe_layout.h"

namespace vintrel {

HeaderTarget TargetOfMachine(std::uint16_t machine)
{
    // mingw-w64's headers are one set for every target; Debian installs
    // them for the two x86 ones only.
    switch (machine) {
    case pe::kMachineAmd64: return {"x86_64-w64-mingw32", VINTREL_MINGW_X86_64_INCLUDE, false, 8};
    case pe::kMachineArm64: return {"aarch64-w64-mingw32", VINTREL_MINGW_X86_64_INCLUDE, false, 8};
    default: return {"i686-w64-mingw32", VINTREL_MINGW_I686_INCLUDE, true, 4};
    }
}

}  // namespace vintrel
