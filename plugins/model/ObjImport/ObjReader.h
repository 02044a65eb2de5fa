// Reading a Wavefront OBJ file and the MTL file it names into the working model.
#pragma once

#include "core/ProgressCallback.h"
#include "plugins/model/common/InputFile.h"
#include "plugins/model/common/WorkModel.h"

#include <cstdint>
#include <string>
#include <string_view>

// Both passes: 1 read, 0 cancelled, -1 error (a format error, no vertex or
// no triangle, or a face number outside what the file defines).
int ReadObjFile(InputFile& file, ProgressCallbackProc callback, WorkModel& work, const char* objPath);

// Pass 1: counts vertices, normals, triangles and each group's triangles,
// makes the groups and reads the material file of the last "mtllib" line
// whose file opens; `lineCount` receives the number of read attempts. 1, or
// -1 on a format error.
int CountObjData(InputFile& file, WorkModel& work, const char* objPath, std::uint64_t& lineCount);

// Pass 2: stores what pass 1 counted; 1, 0 cancelled, -1 error.
int ParseObjData(InputFile& file, ProgressCallbackProc callback, WorkModel& work, std::uint64_t total);

// The path of the material file an "mtllib" line names: relative to the
// OBJ file's folder.
std::string MtlPath(std::string_view mtlName, const char* objPath);

// Reads the material file at `path` into a new material table; 1, or -1
// when it is not a regular file that opens (nothing changed then).
int ReadMtlFile(WorkModel& work, const std::string& path);
