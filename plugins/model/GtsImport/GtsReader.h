// Reading GTS surfaces (vertices, edges, faces of three edges) straight
// into the exchange block as one group of triangles.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"

// 1 read, 0 cancelled, -1 error (a bad header, one whose counts need more
// memory than one load may take (FileLoadBudgetBytes) or than a file of its
// size can hold (64 table bytes a file byte and 64 MiB more), or an edge or
// face number outside its range). Fewer records than the header counts
// still load: missing vertices at the origin, missing faces from the first
// edge twice. On 0 and -1 every block made is freed and its handle zeroed in
// the header.
int ReadGtsFile(InputFile& file, ProgressCallbackProc callback, PluginModel* model);
