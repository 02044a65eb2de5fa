// Reading STL files, text and binary, straight into the exchange block:
// one group of unshared triangles, facet i becoming triangle i.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"

// 1 binary (the file holds a byte below 9), 0 text. Reads the whole file.
int IsStlBinary(InputFile& file);

// Each: 1 read, 0 cancelled, -1 error. On 0 and -1 every block made is
// freed and its handle zeroed in the header.
int ReadStlAscii(InputFile& file, ProgressCallbackProc callback, PluginModel* model);
int ReadStlBinary(InputFile& file, ProgressCallbackProc callback, PluginModel* model);
