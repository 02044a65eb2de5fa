// 3dsImport: reads the meshes and materials of binary 3DS files.
#include "ChunkReader.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(k3dsFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(k3dsFormat, path);
}

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    return LoadThroughWorkModel(path, callback, model,
                                [](InputFile& file, ProgressCallbackProc progress,
                                   WorkModel& work, const char*) {
                                    return Read3dsFile(work, file, progress);
                                });
}
