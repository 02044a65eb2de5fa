// What a failed save tells whoever shows its message: the file that failed,
// and the files in the temporary-files folder that hold old contents which
// could not be written back. The model plug-ins write through this library
// as the program does, so what they note here reaches the program's message
// while their exports stay as they are (SaveModel still answers only 1, 0 or
// -1): as with errno, the caller clears it, saves, and reads it.
#pragma once

#include "VeskPlatform.h"

#include <string>
#include <vector>

struct SaveFailure {
    std::string file;                     // the first file whose save failed, as named; empty when none was noted
    std::vector<std::string> keptCopies;  // old contents that are now only in these files
};

// Forgets what earlier saves of this thread noted.
VESK_API void ClearSaveFailure();
// Notes `path` as the file that failed, unless another was noted first.
VESK_API void NoteFailedFile(const std::string& path);
// Notes a copy of old contents left for the user to find.
VESK_API void NoteKeptCopy(const std::string& path);
// What this thread noted since ClearSaveFailure.
VESK_API SaveFailure LastSaveFailure();
