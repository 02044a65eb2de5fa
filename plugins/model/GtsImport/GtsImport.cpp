// GtsImport: reads GTS surfaces.
#include "GtsReader.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(kGtsFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(kGtsFormat, path);
}

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    if (!path || !model)
        return -1;
    *model = PluginModel{};
    return NoThrow([&] {
        InputFile file;
        return file.Open(path) ? ReadGtsFile(file, callback, model) : -1;
    });
}
