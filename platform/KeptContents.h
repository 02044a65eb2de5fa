// The old contents of a file about to be written in place, copied aside so
// that a failed or cancelled save can write them back. The copy goes to the
// per-user folder that lasts across a reboot (platform/KeptCopies.h), with
// the file's full path recorded beside it, or, where that folder cannot hold
// it (no home, no room, no rights), to the temporary-files folder ($TMPDIR,
// else /tmp). It is made by mkstemp (mode 0600: only its owner reads it),
// named after the file, "<name>.XXXXXX", and locked while the save runs. Copy
// and record are synced to the disk when they are made, whatever the size;
// the record is renamed to say that the file is being changed, and the
// folder synced, before the save first touches the file. Both are removed
// once the save is done or the contents are back. A copy that could not be
// written back is left where it is for the user to find, marked as reported.
#pragma once

#include <cstddef>
#include <string>

class KeptContents {
public:
    KeptContents() = default;
    // Removes the copy.
    ~KeptContents();
    KeptContents(const KeptContents&) = delete;
    KeptContents& operator=(const KeptContents&) = delete;

    // Copies everything `from` holds, read from its start, into a new copy
    // for the file at the full path `file`. False, with nothing left and the
    // folders tried noted (platform/SaveFailure.h), when no folder could
    // take the copy.
    bool Keep(int from, const std::string& file);
    // Says in the record that the file is about to be changed, and makes that
    // last; true at once when nothing is kept. False when a step failed.
    bool MarkTouched();
    // Writes the kept contents over `to` from its start, cuts `to` to their
    // length and syncs it; false when any step failed.
    bool WriteBack(int to) const;
    // Removes the copy and its record.
    void Remove() noexcept;
    // Leaves the copy on the disk, marked as reported, and gives its path.
    std::string Leave() noexcept;

    // Bytes of a file's name kept in the name of a copy or a temporary, so
    // that a dot, the name, ".XXXXXX" and a record's ".reported" stay within
    // a name's 255 bytes.
    static constexpr std::size_t kNameBytesInCopyName = 200;

private:
    bool KeepIn(const std::string& folder, int from, const std::string& file);
    bool WriteRecord(const std::string& file);
    void Close() noexcept;

    int m_fd = -1;       // the copy, open for reading and writing and locked while it is kept
    std::string m_path;  // the copy's path; empty when there is none
    std::string m_record;  // the record beside the copy; empty when none was made
};
