// A model plug-in of this build, loaded by name for the benchmark tools.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "platform/ModuleLoader.h"

#include <string>

using LoadModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, PluginModel*);
using SaveModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, const PluginModel*);

class ModelPlugin {
public:
    // name: "StlImport", "ObjExport", ...
    explicit ModelPlugin(const std::string& name);
    ~ModelPlugin();
    ModelPlugin(const ModelPlugin&) = delete;
    ModelPlugin& operator=(const ModelPlugin&) = delete;

    // The entry points; null, said on stderr, when the plug-in or the entry
    // is not there.
    LoadModelFn Load() const;
    SaveModelFn Save() const;

private:
    void* Export(const char* entry) const;

    std::string name_;
    HMODULE module_;
};
