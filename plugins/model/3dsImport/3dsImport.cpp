// 3dsImport: reads the meshes and materials of binary 3DS files.
#include "ChunkReader.h"
#include "plugins/model/common/PluginEntry.h"

VESK_MODEL_FORMAT_EXPORTS(k3dsFormat)

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    // Read3dsFile takes the model first and no path, so a lambda reorders the arguments; the path
    // is left unnamed because the chunks are read from the opened file alone.
    return LoadThroughWorkModel(path, callback, model,
                                [](InputFile& file, ProgressCallbackProc progress,
                                   WorkModel& work, const char*) {
                                    return Read3dsFile(work, file, progress);
                                });
}
