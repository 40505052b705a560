#include "header_loader/header_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/exception.h"

namespace vintrel {
namespace {

[[noreturn]] void FailToLoad(const std::string& reason)
{
    throw Exception("Cannot load the C header parser: " + reason);
}

// The folder of the running program's file, links resolved, so the plugin is
// found wherever the programs were installed or copied together.
std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        FailToLoad("cannot find the program's own file: " + error.message());
    return program.parent_path().string() + "/";
}

std::string ModulePath()
{
    const char* chosen = std::getenv("VINTREL_HEADER_MODULE");
    if (chosen != nullptr && *chosen != '\0')
        return chosen;
    return ProgramFolder() + VINTREL_HEADER_MODULE_FROM_PROGRAM;
}

}  // namespace

const HeaderModule& LoadHeaderModule()
{
    const std::string path = ModulePath();
    // Loading a loaded library again only counts it, so every header asks;
    // the plugin is never unloaded.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        FailToLoad(dlerror());
    const auto entry = reinterpret_cast<HeaderModuleEntry>(dlsym(library, HeaderModuleEntryName));
    if (entry == nullptr)
        FailToLoad(dlerror());
    const HeaderModule& module = *entry();
    if (std::strcmp(module.version, VINTREL_VERSION) != 0)
        FailToLoad(path + " belongs to Vintrel " + module.version + ", this program is " VINTREL_VERSION);
    return module;
}

}  // namespace vintrel
