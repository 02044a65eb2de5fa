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

void NoteKeptCopy(const std::string& path)
{
    t_failure.keptCopies.push_back(path);
}

SaveFailure LastSaveFailure()
{
    return t_failure;
}
