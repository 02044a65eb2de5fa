/*
 * Opens a plug-in module by name and looks its entry points up afresh on each call; the returned
 * pointers are for use only while the object lives.
 */
#include "ModelPlugin.h"

#include <cstdio>

ModelPlugin::ModelPlugin(const std::string& name)
    : name_(name), module_(LoadModule(std::string(VESK_PLUGIN_DIR) + "/" + name + "." + ModuleExtension()))
{
}

ModelPlugin::~ModelPlugin()
{
    FreeModule(module_);
}

LoadModelFn ModelPlugin::Load() const
{
    return reinterpret_cast<LoadModelFn>(Export("LoadModel"));
}

SaveModelFn ModelPlugin::Save() const
{
    return reinterpret_cast<SaveModelFn>(Export("SaveModel"));
}

void* ModelPlugin::Export(const char* entry) const
{
    // A module that failed to load is first noticed here, and gets the same message as a missing
    // entry.
    void* address = module_ ? GetExport(module_, entry) : nullptr;
    if (!address)
        std::fprintf(stderr, "%s: %s not found\n", name_.c_str(), entry);
    return address;
}
