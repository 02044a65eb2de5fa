// Pointing the temporary-files folder (TMPDIR), where a save written in place
// keeps the old contents aside, at a test's own folder.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// TMPDIR is `folder` for as long as this lives, then as it was. Scratch
// folders made meanwhile are made in it, so make them first.
class TemporaryFilesFolder {
public:
    explicit TemporaryFilesFolder(const std::string& folder)
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFilesFolder()
    {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TemporaryFilesFolder(const TemporaryFilesFolder&) = delete;
    TemporaryFilesFolder& operator=(const TemporaryFilesFolder&) = delete;

private:
    std::optional<std::string> m_old;
};
