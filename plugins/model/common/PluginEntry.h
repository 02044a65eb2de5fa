// The LoadModel and SaveModel paths that the plug-ins working through the
// working model share. No exception leaves them: a failure inside (memory
// above all) is the result -1.
#pragma once

#include "InputFile.h"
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

// SaveModel: -1 for a null path or block or a file that cannot be made;
// converts the block and writes it. A failed write is -1, never success.
int SaveThroughWorkModel(const char* path, ProgressCallbackProc callback,
                         const PluginModel* block, WorkModelWriter write);
