// DxfExport: writes a model as 3DFACE entities of an ASCII DXF file.
#include "DxfWriter.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(kDxfFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL GetDefExt(HGLOBAL* extension)
{
    return DefaultExtension(kDxfFormat, extension);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(kDxfFormat, path);
}

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, WriteDxfFile);
}
