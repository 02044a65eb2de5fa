// A scratch folder for one test of the file writers, and its files' bytes and modes.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

// Every name in the folder at `path`, hidden ones too; none when it is not there.
inline std::set<std::string> EntriesOf(const std::string& path)
{
    std::set<std::string> names;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path, error))
        names.insert(entry.path().filename().string());
    return names;
}

// A scratch folder for one test, removed afterwards.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vesk-replacement-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // The folder's own path.
    std::string Root() const { return m_path.string(); }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::set<std::string> Entries() const { return EntriesOf(Root()); }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The permission bits of the file at `path`; 0 when it is not there.
inline mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
