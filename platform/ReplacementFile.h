// A file replaced whole or not at all. The new contents go to a temporary
// file beside the target, ".<name>.XXXXXX" in the target's folder (six
// random letters and digits), which is renamed over the target only after
// every write, the sync to the disk and the close succeeded. Until then, and
// after any failure, the target is as it was and the temporary is removed;
// only a process killed before it commits can leave the temporary behind.
#pragma once

#include "VeskPlatform.h"

#include <cstddef>
#include <string>

class VESK_API ReplacementFile {
public:
    ReplacementFile() = default;
    // Removes the temporary of a replacement that was not committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the temporary beside `target`. A symbolic link is followed, so
    // that the file it names is replaced and the link stays. The temporary
    // has the old file's permission bits (and its owner and group as far as
    // the user may give them), else those of a new file under the umask. False, with nothing
    // made, when the target is no regular file, is a file that may not be
    // written, or its folder takes no new file.
    bool Create(const char* target);
    // Appends `size` bytes; false once any write failed.
    bool Write(const void* bytes, std::size_t size);
    // Syncs and closes the temporary: false when a write, the sync or the
    // close failed. The target is not touched yet.
    bool Finish();
    // Finishes and renames the temporary over the target. False, with the
    // target as it was and the temporary removed, when any step failed.
    bool Commit();
    // Removes the temporary; the target stays as it was.
    void Abort() noexcept;

    // Commits `first`, then `second`, both or neither: when the second cannot
    // be renamed into place, the first target is put back as it was (where
    // the file system can swap two names; elsewhere the first stays replaced).
    static bool CommitBoth(ReplacementFile& first, ReplacementFile& second);

    // The file replaced: the target with its links followed.
    const std::string& Target() const { return m_target; }

private:
    bool RenameIntoPlace();
    void Forget() noexcept { m_temporary.clear(); }

    int m_fd = -1;            // the open temporary; -1 once finished or without one
    bool m_failed = false;    // a write, the sync or the close failed
    std::string m_target;     // no link: the file that a commit replaces
    std::string m_temporary;  // empty when there is nothing to remove
};
