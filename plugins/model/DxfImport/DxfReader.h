// Reading the layers and 3DFACE entities of an ASCII DXF file into the working model.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"
#include "plugins/model/common/LineReader.h"
#include "plugins/model/common/WorkModel.h"

#include <string_view>

// One DXF group: a code line and a value line.
struct DxfGroup {
    enum Kind { kText = 1, kInteger = 2, kReal = 3, kComment = 4 };
    int code = 0;
    int kind = kText;          // left as it was for codes the reader does not decode
    std::string_view text;     // codes 0 to 9; valid until the next read
    int integer = 0;           // codes 60 to 79
    float real = 0.0f;         // codes 10 to 59 and 80 to 239
};

// 1 when a group was read; -1 at the end of the file or for a negative code.
int ReadDxfGroup(LineReader& lines, DxfGroup& group);

// Both passes: 1 read, 0 cancelled, -1 error (a file that ends before
// "EOF", a negative code, or no 3DFACE with three corners).
int ReadDxfFile(WorkModel& work, InputFile& file, ProgressCallbackProc callback);
