// ObjImport: reads Wavefront OBJ files with their MTL material files.
#include "ObjReader.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_FORMAT_EXPORTS(kObjFormat)

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    return LoadThroughWorkModel(path, callback, model, ReadObjFile);
}
