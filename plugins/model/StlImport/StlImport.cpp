// StlImport: reads STL files in their text and their binary form.
#include "StlReader.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_FORMAT_EXPORTS(kStlFormat)

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    return LoadDirect(path, callback, model, ReadStlFile);
}
