// The plug-in host: finds the modules in the folder "plugins" beside the
// program, keeps each for the first role whose exports are all present
// (model reader, model writer, NC code check) and frees the rest at once.
#pragma once

#include "core/ProgressCallback.h"
#include "platform/ModuleLoader.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct PluginModel;
class CQvNcCodePtrArray;

// The exports, with the platform's standard call convention and undecorated names.
extern "C" {
typedef int(VESK_CALL* GetFilterInfoProc)(HGLOBAL* description, HGLOBAL* patterns);
typedef int(VESK_CALL* GetDefExtProc)(HGLOBAL* extension);
typedef int(VESK_CALL* IsSupportedProc)(const char* path);
typedef int(VESK_CALL* LoadModelProc)(const char* path, ProgressCallbackProc progress, PluginModel* model);
typedef int(VESK_CALL* SaveModelProc)(const char* path, ProgressCallbackProc progress, PluginModel* model);
typedef int(VESK_CALL* GetPluginInfoProc)(HGLOBAL* name, HGLOBAL* label, double* defaultReference);
typedef int(VESK_CALL* CheckNcCodeProc)(const CQvNcCodePtrArray* codes, std::uint32_t* count, HGLOBAL* indices,
                                        double reference);
}

// A bound model reader. The function pointers live as long as the module.
struct PluginLoaderRecord {
    HMODULE module = nullptr;
    QString description;  // as "OBJ ファイル (*.obj)"; may be empty
    QString patterns;     // as "*.obj"; may be empty
    IsSupportedProc IsSupported = nullptr;
    LoadModelProc LoadModel = nullptr;
};

// A bound model writer.
struct PluginWriterRecord {
    HMODULE module = nullptr;
    QString description;
    QString patterns;
    QString defaultExtension;  // as ".obj"; may be empty
    IsSupportedProc IsSupported = nullptr;
    SaveModelProc SaveModel = nullptr;
};

// A bound NC code check.
struct PluginNcCheckRecord {
    HMODULE module = nullptr;
    QString name;
    CheckNcCodeProc CheckNcCode = nullptr;
    QString label;  // the reference value's name; empty when the check takes none
    double defaultReference = 0.0;
};

// 1 when the module has every export of the role (the record then holds
// them and the texts the module reports), else 0.
int BindLoaderPlugin(HMODULE module, PluginLoaderRecord& record);
int BindWriterPlugin(HMODULE module, PluginWriterRecord& record);
int BindNcCheckPlugin(HMODULE module, PluginNcCheckRecord& record);

// The three tables of bound modules, in discovery order (file name order).
// Fixed after LoadPlugins; emptied by UnloadPlugins, which frees every module.
class CPluginHost {
public:
    CPluginHost() = default;
    CPluginHost(const CPluginHost&) = delete;
    CPluginHost& operator=(const CPluginHost&) = delete;
    ~CPluginHost() { UnloadPlugins(); }

    // Binds the modules of `folder` under the product title `title`: under
    // "Vesk Stl Viewer" only "*Stl*" files are looked at, and only under
    // "Vesk Nc Viewer" is the NC check role tried. A file that does not load
    // or fits no role is dropped without a message.
    void LoadPlugins(const std::string& folder, const char* title);
    // Frees the readers', then the writers', then the checks' modules.
    void UnloadPlugins();

    const std::vector<PluginLoaderRecord>& Loaders() const { return m_loaders; }
    const std::vector<PluginWriterRecord>& Writers() const { return m_writers; }
    const std::vector<PluginNcCheckRecord>& NcChecks() const { return m_ncChecks; }

private:
    std::vector<PluginLoaderRecord> m_loaders;
    std::vector<PluginWriterRecord> m_writers;
    std::vector<PluginNcCheckRecord> m_ncChecks;
};
