/*
 * Gathers save notes in one record per thread, so saves on different threads do not mix their
 * notes.
 */
#include "SaveFailure.h"

namespace {

thread_local SaveFailure t_failure;

}  // namespace

void ClearSaveFailure()
{
    t_failure = SaveFailure{};
}

void NoteFailedFile(const std::string& path)
{
    if (t_failure.file.empty())
        t_failure.file = path;
}

void NoteGivenBack() noexcept
{
    t_failure.givenBack = true;
}

void NoteKeptCopy(const std::string& path)
{
    t_failure.keptCopies.push_back(path);
}

void NoteCopyFolderTried(const std::string& folder)
{
    t_failure.copyFolders.push_back(folder);
}

// Returns a copy, which later notes or a clear leave unchanged.
SaveFailure LastSaveFailure()
{
    return t_failure;
}
