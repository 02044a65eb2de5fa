// Writing the working model as a GTS surface.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/OutputFile.h"
#include "plugins/model/common/WorkModel.h"

// Every grouped triangle with three vertices and three edges of its own:
// 1 written, 0 cancelled, -1 nothing to write.
int WriteGtsFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work);
