// The NC program reader: G-code text into the codes of a CQvNcCodePtrArray.
//
// Understood: motion G00 to G03 with I, J, K centre offsets, planes G17 to
// G19, distances G90 and G91, feed F and the coordinates X, Y, Z; all else is
// read past. Numbers without a decimal point are scaled by the array's least
// input increment. The file is read as on Windows in text mode (a CR LF pair
// reads as LF) in pieces of at most 259 bytes, each piece one block and one
// code.
#pragma once

#include "core/ProgressCallback.h"
#include "core/QvNcCodePtrArray.h"

#include <cstdint>
#include <cstdio>

// Results of LoadNcFile and ReadNcProgram.
constexpr int NC_READ_LOADED = 1;
constexpr int NC_READ_CANCELLED = 0;
constexpr int NC_READ_ERROR = -1;

// Reads the file at path (8-bit, as the file system takes it) into the
// array. 1 loaded, 0 cancelled, -1 error (no path, unreadable file, no code).
// A result other than 1 leaves the array empty. progress, when not null, is
// called before every piece with (pieces read, pieces in the file).
VESK_API int LoadNcFile(const char* path, CQvNcCodePtrArray* array, ProgressCallbackProc progress);

// Reads the rest of an open file into the array: 1, 0 or -1 as above (a file
// without lines is -1). The array's rapid feed, arc precision, least input
// increment and machining start point shape the codes.
VESK_API int ReadNcProgram(std::FILE* file, CQvNcCodePtrArray* array, ProgressCallbackProc progress);

// Applies the words of one block: wordFlags is set to the words present;
// modalFlags, position and feed are carried in and out; ijk receives the
// offsets given and keeps the others. False only for a null block.
VESK_API bool ParseNcBlock(const char* block, std::uint32_t& modalFlags, std::uint32_t& wordFlags,
                           TQvVector3f& position, TQvVector3f& ijk, float& feed, float leastInputIncrement);

// Angle of point about centre in the plane of the flags, in [-pi, pi], from
// the plane's second axis towards its first (see QvNcCodeArc.h).
VESK_API double CalcArcAngle(const TQvVector3f& centre, const TQvVector3f& point, std::uint32_t modalFlags);

// Sweep from startAngle to endAngle: direction 1 (G02) gives [0, 2 pi),
// 2 (G03) gives (-2 pi, 0], any other 0.
VESK_API double CalcSweepAngle(int direction, double startAngle, double endAngle);
