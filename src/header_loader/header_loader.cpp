#include "header_loader/header_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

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
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size())
        FailToLoad(std::string("cannot find the program's own file: ") + std::strerror(errno));
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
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
