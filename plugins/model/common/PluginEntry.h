// The LoadModel and SaveModel paths that the plug-ins working through the
// working model share. No exception leaves them: a failure inside (memory
// above all) is the result -1.
#pragma once

#include "InputFile.h"
#include "ModelFormats.h"
#include "OutputFile.h"
#include "WorkModel.h"
#include "core/PluginModel.h"
#include "core/ProgressCallback.h"

// Runs `body` and turns any exception into -1.
template <typename Body>
int NoThrow(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

// Reads a file straight into the caller's zeroed block: 1, 0 cancelled, -1 error.
using DirectReader = int (*)(InputFile& file, ProgressCallbackProc callback, PluginModel* block);

// Reads a file into a working model: 1, 0 cancelled, -1 error.
using WorkModelReader = int (*)(InputFile& file, ProgressCallbackProc callback, WorkModel& work,
                                const char* path);
// Writes a working model into a file: 1, 0 cancelled, -1 nothing to write.
using WorkModelWriter = int (*)(OutputFile& file, ProgressCallbackProc callback,
                                WorkModel& work);

// LoadModel: -1 for a null path or block; zeroes the block, opens the
// file, reads it and hands the result over in the block when reading gave 1.
int LoadThroughWorkModel(const char* path, ProgressCallbackProc callback, PluginModel* block,
                         WorkModelReader read);

// LoadModel of the readers that fill the block themselves: -1 for a null
// path or block; zeroes the block, opens the file and reads it.
int LoadDirect(const char* path, ProgressCallbackProc callback, PluginModel* block,
               DirectReader read);

// SaveModel: -1 for a null path or block or a file that cannot be made;
// converts the block and writes it. A failed write is -1, never success;
// the target is replaced only on success, else it stays as it was.
int SaveThroughWorkModel(const char* path, ProgressCallbackProc callback,
                         const PluginModel* block, WorkModelWriter write);

// The exports every plug-in of a format has (GetFilterInfo, IsSupported),
// and a writer's GetDefExt besides.
#define VESK_MODEL_FORMAT_EXPORTS(format)                                                  \
    VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)       \
    {                                                                                      \
        return FilterInfo(format, description, patterns);                                  \
    }                                                                                      \
    VESK_EXPORT int VESK_CALL IsSupported(const char* path)                                \
    {                                                                                      \
        return HasFormatExtension(format, path);                                           \
    }

#define VESK_MODEL_WRITER_EXPORTS(format)                                                  \
    VESK_MODEL_FORMAT_EXPORTS(format)                                                      \
    VESK_EXPORT int VESK_CALL GetDefExt(HGLOBAL* extension)                                \
    {                                                                                      \
        return DefaultExtension(format, extension);                                        \
    }
