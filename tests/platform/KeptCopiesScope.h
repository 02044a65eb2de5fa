// Pointing the per-user folder where saves written in place keep old
// contents aside (platform/KeptCopies.h) at a test's own scratch folder.
#pragma once

#include "platform/KeptCopies.h"
#include "tests/platform/EnvironmentScope.h"
#include "tests/platform/ScratchFolder.h"

#include <set>
#include <string>

// XDG_STATE_HOME is a new scratch folder for as long as this lives.
class KeptCopiesScope {
public:
    // The scratch folder that is XDG_STATE_HOME.
    std::string Root() const { return m_root.Root(); }
    // The folder of the copies (made by the first copy).
    std::string FolderPath() const { return KeptCopiesFolder(); }
    // The path of a name in it.
    std::string Path(const std::string& name) const { return FolderPath() + "/" + name; }
    // Every name in it; none when it is not there.
    std::set<std::string> Entries() const { return EntriesOf(FolderPath()); }

private:
    Folder m_root;
    EnvironmentScope m_state{"XDG_STATE_HOME", m_root.Root()};
};
