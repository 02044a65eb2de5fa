// StlImport: reads STL files in their text and their binary form.
#include "StlReader.h"
#include "plugins/model/common/ModelFormats.h"
#include "plugins/model/common/PluginEntry.h"

VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    return FilterInfo(kStlFormat, description, patterns);
}

VESK_EXPORT int VESK_CALL IsSupported(const char* path)
{
    return HasFormatExtension(kStlFormat, path);
}

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model)
{
    if (!path || !model)
        return -1;
    *model = PluginModel{};
    return NoThrow([&] {
        InputFile file;
        if (!file.Open(path))
            return -1;
        StlTextCounts counts;
        bool binary = IsStlBinary(file, counts) == 1;
        if (!file.Rewind())
            return -1;
        return binary ? ReadStlBinary(file, callback, model)
                      : ReadStlAscii(file, counts, callback, model);
    });
}
