/*
 * Runs a format's reader or writer between opening the file and handing over the result. Null
 * arguments are rejected, and a load's block is zeroed, before the file is touched. The file and
 * the working model live inside the NoThrow body, so they are destroyed on each way out,
 * exceptions included.
 */
#include "PluginEntry.h"

#include "WorkModelConversion.h"

int LoadThroughWorkModel(const char* path, ProgressCallbackProc callback, PluginModel* block,
                         WorkModelReader read)
{
    if (!path || !block)
        return -1;
    *block = PluginModel{};
    return NoThrow([&] {
        InputFile file;
        if (!file.Open(path))
            return -1;
        WorkModel work;
        int result = read(file, callback, work, path);
        return result == 1 ? WorkModelToPluginModel(work, block) : result;
    });
}

int LoadDirect(const char* path, ProgressCallbackProc callback, PluginModel* block,
               DirectReader read)
{
    if (!path || !block)
        return -1;
    *block = PluginModel{};
    return NoThrow([&] {
        InputFile file;
        return file.Open(path) ? read(file, callback, block) : -1;
    });
}

int SaveThroughWorkModel(const char* path, ProgressCallbackProc callback,
                         const PluginModel* block, WorkModelWriter write)
{
    if (!path || !block)
        return -1;
    return NoThrow([&] {
        OutputFile file;
        if (!file.Open(path))
            return -1;
        WorkModel work;
        int result = PluginModelToWorkModel(block, work);
        if (result == 1)
            result = write(file, callback, work);
        // Leaving here destroys the file uncommitted, so a cancelled or failed save never reaches
        // the target.
        if (result != 1)
            return result;
        return file.Commit() ? 1 : -1;
    });
}
