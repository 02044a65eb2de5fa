// What the model plug-ins' exports share: the texts they hand to the host
// and the test of a path's extension.
#pragma once

#include "platform/VeskPlatform.h"

// The filter texts and extension of one file format.
struct ModelFormat {
    const char* description;  // e.g. "OBJ ファイル (*.obj)"
    const char* pattern;      // e.g. "*.obj"
    const char* extension;    // e.g. ".obj", the dot included
};

// GetFilterInfo: the description and the pattern, each in a new unlocked
// movable block; 0 when a pointer is null or a block cannot be made
// (nothing is then left allocated), else 1.
int FilterInfo(const ModelFormat& format, HGLOBAL* description, HGLOBAL* patterns);

// GetDefExt: the extension in a new unlocked movable block; 0 for a null
// pointer or when the block cannot be made, else 1.
int DefaultExtension(const ModelFormat& format, HGLOBAL* extension);

// IsSupported: 1 when the file name's extension (from its last '.', in
// the last path component) is the format's extension ignoring case; 0
// otherwise, also for a null path or an extension longer than 255 bytes.
int HasFormatExtension(const ModelFormat& format, const char* path);
// Whether the file name's extension (from its last '.', in the last path
// component, at most 255 bytes) is `extension` (the dot included) ignoring case.
bool HasExtension(const char* path, const char* extension);
