// The old contents of a file about to be written in place, copied aside so
// that a failed or cancelled save can write them back. The copy is a file of
// the temporary-files folder ($TMPDIR, else /tmp) made by mkstemp (mode 0600:
// only its owner reads it) and named after the file, "<name>.XXXXXX"; it is
// synced to the disk before the file is touched, whatever its size, and
// removed once the save is done or the contents are back. A copy that could
// not be written back is left where it is for the user to find.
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
    // named after `name`. False, with nothing left, when any step failed.
    bool Keep(int from, const std::string& name);
    // Writes the kept contents over `to` from its start, cuts `to` to their
    // length and syncs it; false when any step failed.
    bool WriteBack(int to) const;
    // Removes the copy.
    void Remove() noexcept;
    // Leaves the copy on the disk and gives its path.
    std::string Leave() noexcept;

    // Bytes of a file's name kept in the name of a copy or a temporary, so
    // that a dot, the name and ".XXXXXX" stay within a name's 255 bytes.
    static constexpr std::size_t kNameBytesInCopyName = 200;

private:
    void Close() noexcept;

    int m_fd = -1;       // the copy, open for reading and writing while it is kept
    std::string m_path;  // the copy's path; empty when there is none
};
