// Reading STL files, text and binary, straight into the exchange block:
// one group of unshared triangles, facet i becoming triangle i.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"

#include <cstdint>

// Reads the file in whichever form it has: 1, 0 cancelled, -1 error.
int ReadStlFile(InputFile& file, ProgressCallbackProc callback, PluginModel* model);

// What the text form's first pass counts: lines read and "facet" lines.
struct StlTextCounts {
    std::uint64_t lines = 0;
    std::uint64_t facets = 0;
};

// 1 binary (the file holds a byte below 9), 0 text. Reads the file to its
// end when it is text, counting its lines on the way into `counts`.
int IsStlBinary(InputFile& file, StlTextCounts& counts);

// Each from the start of the file: 1 read, 0 cancelled, -1 error. On 0 and
// -1 every block made is freed and its handle zeroed in the header.
int ReadStlAscii(InputFile& file, const StlTextCounts& counts, ProgressCallbackProc callback,
                 PluginModel* model);
int ReadStlBinary(InputFile& file, ProgressCallbackProc callback, PluginModel* model);
