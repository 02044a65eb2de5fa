// GtsImport: reads GTS surfaces.
#include "GtsReader.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_FORMAT_EXPORTS(kGtsFormat)

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    // ReadGtsFile fills the PluginModel itself, so no WorkModel is built and converted on the way.
    return LoadDirect(path, callback, model, ReadGtsFile);
}
