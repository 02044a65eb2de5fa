#include "ModelPlugin.h"

ModelPlugin::ModelPlugin(const std::string& name)
    : module_(LoadModule(std::string(VESK_PLUGIN_DIR) + "/" + name + "." + ModuleExtension()))
{
}

ModelPlugin::~ModelPlugin()
{
    FreeModule(module_);
}

LoadModelFn ModelPlugin::Load() const
{
    return module_ ? reinterpret_cast<LoadModelFn>(GetExport(module_, "LoadModel")) : nullptr;
}

SaveModelFn ModelPlugin::Save() const
{
    return module_ ? reinterpret_cast<SaveModelFn>(GetExport(module_, "SaveModel")) : nullptr;
}
