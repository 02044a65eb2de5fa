// A file written whole or given back as it was. Two ways, chosen at Create:
//
// Replacement (atomic): the new contents go to a temporary file beside the
// target, ".<name>.XXXXXX" in the target's folder (six random letters and
// digits), which is renamed over the target only after every write, the sync
// to the disk and the close succeeded. Until then, and after any failure, the
// target is as it was and the temporary is removed; only a process killed
// before it commits can leave the temporary behind. Taken for a new file, and
// for an old one only where the temporary can keep everything of it: its
// mode, owner, group, ACLs and other extended attributes, and its one name.
//
// In place (NOT atomic): where the folder refuses the temporary, the old file
// has more than one name (hard links), or the temporary cannot be given all
// the old file carries, the file itself is written, as a plain write of it
// would, so that a save succeeds wherever such a write would. Its old
// contents are first copied aside (platform/KeptContents.h: a per-user folder
// that lasts across a reboot, else the temporary-files folder) and synced; a
// failed or cancelled save writes them back. While the save runs, and if the
// process dies during it, the file holds a part of the new contents; the copy
// then still holds the old ones, and the next start of the program names it
// (platform/KeptCopies.h). What the message of a failed save needs is noted
// (platform/SaveFailure.h): the file whose save failed, old contents written
// back, a copy that could not be written back (it is left), and the folders
// that could not take a copy (the save is then refused).
//
// Links are followed only as the kernel's own open follows them (its
// protection of links in sticky folders applies), and nothing but a regular
// file is ever opened: a device or a FIFO at the target is refused unopened.
#pragma once

#include "KeptContents.h"
#include "VeskPlatform.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class VESK_API ReplacementFile {
public:
    ReplacementFile() = default;
    // Aborts a save that was not committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts the save of `target`. A symbolic link is followed as the
    // kernel's open would follow it, so that the file it names is written and
    // the link stays; a dangling link makes the file it names. A new file gets
    // the usual mode of a new file under the umask. False, with nothing made
    // or changed, when the target is no regular file, may not be written, its
    // folder takes no new file, or the old contents of a file to be written in
    // place cannot be copied aside (also when the user may write it but not
    // read it).
    bool Create(const char* target);
    // Appends `size` bytes; false once any write failed.
    bool Write(const void* bytes, std::size_t size);
    // Syncs and closes what was written: false when a write, the sync or the
    // close failed. A replacement's target is not touched yet.
    bool Finish();
    // Finishes and puts the new contents in place. False, with the target
    // as it was, when any step failed.
    bool Commit();
    // Gives the target back as it was and removes what the save made.
    void Abort() noexcept;

    // Commits `first`, then `second`, both or neither: a failure of either
    // gives both targets back as they were (where the file system can swap
    // two names; elsewhere a first that was renamed into place stays).
    static bool CommitBoth(ReplacementFile& first, ReplacementFile& second);

    // The file written: the target with its links followed.
    const std::string& Target() const { return m_target; }
    // Whether the target is written in place rather than replaced.
    bool InPlace() const { return m_inPlace; }
    // Whether both save one and the same file (through a link or a second name).
    bool SameFileAs(const ReplacementFile& other) const;

private:
    bool OpenOld(int pathFd);
    bool CreateThroughLink();
    bool CreateNew();
    bool MakeTemporary(mode_t mode);
    void DropTemporary() noexcept;
    bool FindFolder(const struct stat& old);
    bool RenameIntoPlace();
    void SyncFolder() const;
    static bool ReplaceBoth(ReplacementFile& first, ReplacementFile& second);
    void GiveBack() noexcept;
    void Fail() noexcept;
    void Release() noexcept;

    std::string m_named;      // the target as the caller named it, for the failure notes
    std::string m_target;     // the file written, links followed
    std::string m_name;       // its name in m_folderFd
    int m_folderFd = -1;      // its folder (O_PATH), where the temporary is made
    int m_oldFd = -1;         // the old file (O_PATH), the object the kernel's open found; -1 for a new file
    dev_t m_device = 0;       // the old file's identity, or 0 and 0 for a new file
    ino_t m_inode = 0;
    int m_fd = -1;            // the temporary, or the target opened to be written in place; -1 once finished
    bool m_inPlace = false;   // the target itself is written
    bool m_created = false;   // in place: the file was made by this save (through a dangling link)
    bool m_touched = false;   // in place: the target may no longer hold its old contents
    bool m_failed = false;    // a write, the sync or the close failed
    std::string m_temporary;  // the temporary's name in m_folderFd; empty when there is nothing to remove
    KeptContents m_kept;      // in place: the old contents
};
