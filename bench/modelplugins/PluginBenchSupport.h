// What the model plug-in benchmarks share: a plug-in module of the build's
// plug-in folder and the scratch folder of one run.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "platform/ModuleLoader.h"

#include <filesystem>
#include <string>
#include <unistd.h>

using LoadModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, PluginModel*);
using SaveModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, const PluginModel*);

class Plugin {
public:
    explicit Plugin(const std::string& name)
        : module_(LoadModule(std::string(VESK_PLUGIN_DIR) + "/" + name + "." + ModuleExtension())) {}
    ~Plugin() { FreeModule(module_); }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    LoadModelFn Load() const { return reinterpret_cast<LoadModelFn>(GetExport(module_, "LoadModel")); }
    SaveModelFn Save() const { return reinterpret_cast<SaveModelFn>(GetExport(module_, "SaveModel")); }

private:
    HMODULE module_;
};

// A folder in the temporary folder, named after the run's process, removed
// with everything in it at the end.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};
