// 3dsExport: writes a model as a binary 3DS file.
#include "ChunkWriter.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(k3dsFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL GetDefExt(HGLOBAL* extension)
{
    return DefaultExtension(k3dsFormat, extension);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(k3dsFormat, path);
}

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, Write3dsFile);
}
