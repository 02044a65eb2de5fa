/*
 * Locates the plug-in folder beside the executable, lists the modules in a folder and wraps the dl
 * calls that open, query and close them. A path from ListModuleFiles goes to LoadModule, and its
 * handle to GetExport; FreeModule comes last, since addresses got from a module must not be used
 * once it is unloaded.
 */
#include "ModuleLoader.h"

#include <algorithm>
#include <cctype>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool ContainsStl(const std::string& name)
{
    std::string lower(name);
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("stl") != std::string::npos;
}

}  // namespace

std::string ExecutableDirectory()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path().string();
}

std::string PluginDirectory()
{
    std::string dir = ExecutableDirectory();
    // An unknown executable folder stays empty instead of turning into "/plugins" at the root.
    return dir.empty() ? std::string() : dir + "/plugins";
}

const char* ModuleExtension() { return "so"; }

std::vector<std::string> ListModuleFiles(const std::string& folder, bool stlOnly)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    const std::string extension = std::string(".") + ModuleExtension();
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || entry.path().extension() != extension)
            continue;
        // Links are followed, so a link to a regular file counts.
        if (!entry.is_regular_file(ec))
            continue;
        if (stlOnly && !ContainsStl(name))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = (fs::path(folder) / name).string();
    return names;
}

HMODULE LoadModule(const std::string& path, std::string* reason)
{
    // RTLD_NOW makes a module with unresolved functions fail here, not at their first call;
    // RTLD_LOCAL keeps its symbols from resolving references in modules loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && reason) {
        const char* message = dlerror();
        *reason = message ? message : "unknown error";
    }
    return static_cast<HMODULE>(handle);
}

void* GetExport(HMODULE module, const char* name)
{
    if (!module || !name)
        return nullptr;
    return dlsym(module, name);
}

void FreeModule(HMODULE module)
{
    if (module)
        dlclose(module);
}
