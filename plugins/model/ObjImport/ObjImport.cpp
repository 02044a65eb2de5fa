// ObjImport: reads Wavefront OBJ files with their MTL material files.
#include "ObjReader.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(kObjFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(kObjFormat, path);
}

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    return LoadThroughWorkModel(path, callback, model, ReadObjFile);
}
