// GtsExport: writes a model as a GTS surface.
#include "GtsWriter.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(kGtsFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL GetDefExt(HGLOBAL* extension)
{
    return DefaultExtension(kGtsFormat, extension);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(kGtsFormat, path);
}

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, WriteGtsFile);
}
