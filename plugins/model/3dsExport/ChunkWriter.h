// Writing the working model as a binary 3DS file.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/OutputFile.h"
#include "plugins/model/common/WorkModel.h"

// One material and one triangle-mesh object per group (a group larger
// than a 16-bit count allows is written as several objects of its name):
// 1 written, 0 cancelled, -1 nothing to write or a file too large for
// the format's 32-bit lengths.
int Write3dsFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work);
