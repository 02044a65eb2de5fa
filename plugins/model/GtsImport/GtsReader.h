// Reading GTS surfaces (vertices, edges, faces of three edges) straight
// into the exchange block as one group of triangles.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"

// 1 read, 0 cancelled, -1 error (a bad or absurd header, or an edge or
// face number outside its range). On 0 and -1 every block made is freed
// and its handle zeroed in the header.
int ReadGtsFile(InputFile& file, ProgressCallbackProc callback, PluginModel* model);
