// Writing the working model as an ASCII DXF file of 3DFACE entities.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/OutputFile.h"
#include "plugins/model/common/WorkModel.h"

// One 3DFACE per grouped triangle, on a layer named after its group:
// 1 written, 0 cancelled, -1 nothing to write.
int WriteDxfFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work);
