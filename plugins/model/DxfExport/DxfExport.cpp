// DxfExport: writes a model as 3DFACE entities of an ASCII DXF file.
#include "DxfWriter.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_WRITER_EXPORTS(kDxfFormat)

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    return SaveThroughWorkModel(path, callback, model, WriteDxfFile);
}
