// The file a model export writes, and the rule that a failed or cancelled
// save removes only a file that this save created.
#pragma once

#include <QString>

// The target for a writer chosen from its dialog entry: `path`, or, when its
// file name has no extension, `path` + the writer's default extension.
QString ExportTargetName(const QString& path, const QString& defaultExtension);

// True when a file can be written at `path`: an existing file that is
// writable, or a new name in a writable folder.
bool CanWriteExportTarget(const QString& path);

// Whether the target stood before the save. After a failed or cancelled
// save our writers have given a file that stood before back as it was (it
// was replaced only on success, or written in place and its old contents
// written back; where they could not be, they are in a copy that the
// failure's message names), so such a file is kept; a file at a name that
// was free can only be what the save left behind.
class CExportTargetGuard {
public:
    explicit CExportTargetGuard(const QString& path);

    // Removes the target when it did not exist before the save.
    void DiscardWhatThisSaveCreated() const;

private:
    QString m_path;
    bool m_existed = false;
};
