// GtsExport: writes a model as a GTS surface.
#include "GtsWriter.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_WRITER_EXPORTS(kGtsFormat)

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, WriteGtsFile);
}
