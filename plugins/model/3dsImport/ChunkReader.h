// Reading the meshes and materials of a binary 3DS file into the working model.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"
#include "plugins/model/common/WorkModel.h"

// Both passes over the chunks: 1 read (also when the file ends early: what
// was read is kept), 0 cancelled, -1 error (no vertex or face, a chunk
// length of 1 to 5, or a face that points past the vertices read).
int Read3dsFile(WorkModel& work, InputFile& file, ProgressCallbackProc callback);
