// What a failed save tells whoever shows its message: the file that failed,
// whether a file written in place got its old contents back, the files that
// hold old contents which could not be written back, and the folders that
// could not take a copy of old contents (the save was refused for want of
// it). The model plug-ins write through this library as the program does, so
// what they note here reaches the program's message while their exports stay
// as they are (SaveModel still answers only 1, 0 or -1): as with errno, the
// caller clears it, saves, and reads it.
#pragma once

#include "VeskPlatform.h"

#include <string>
#include <vector>

struct SaveFailure {
    std::string file;                      // the first file whose save failed, as named; empty when none was noted
    bool givenBack = false;                // a file written in place holds its old contents again
    std::vector<std::string> keptCopies;   // old contents that are now only in these files
    std::vector<std::string> copyFolders;  // folders tried in vain for a copy of old contents
};

// Forgets what earlier saves of this thread noted.
VESK_API void ClearSaveFailure();
// Notes `path` as the file that failed, unless another was noted first.
VESK_API void NoteFailedFile(const std::string& path);
// Notes that a file written in place got its old contents back.
VESK_API void NoteGivenBack() noexcept;
// Notes a copy of old contents left for the user to find.
VESK_API void NoteKeptCopy(const std::string& path);
// Notes a folder that could not take a copy of old contents.
VESK_API void NoteCopyFolderTried(const std::string& folder);
// What this thread noted since ClearSaveFailure.
VESK_API SaveFailure LastSaveFailure();
