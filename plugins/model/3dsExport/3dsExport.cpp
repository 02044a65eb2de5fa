// 3dsExport: writes a model as a binary 3DS file.
#include "ChunkWriter.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_WRITER_EXPORTS(k3dsFormat)

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, Write3dsFile);
}
