// Writing the working model as a Wavefront OBJ file and its MTL file.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/OutputFile.h"
#include "plugins/model/common/WorkModel.h"

#include <string_view>

// The OBJ file naming `mtlName`: 1 written, 0 cancelled, -1 nothing to
// write (no group, or no triangle in any group).
int WriteObjFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work,
                 std::string_view mtlName);

// One material per group: 1 written, 0 the model has no materials, -1 it has no group.
int WriteMtlFile(OutputFile& file, WorkModel& work);
