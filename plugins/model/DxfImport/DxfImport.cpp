// DxfImport: reads the 3DFACE entities of ASCII DXF files, one group per layer.
#include "DxfReader.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_FORMAT_EXPORTS(kDxfFormat)

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    return LoadThroughWorkModel(path, callback, model,
                                [](InputFile& file, ProgressCallbackProc progress,
                                   WorkModel& work, const char*) {
                                    return ReadDxfFile(work, file, progress);
                                });
}
