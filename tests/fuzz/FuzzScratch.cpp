#include "FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Memory-backed where the system has it, unless TMPDIR says otherwise:
// writing each input to a file system on disk would take most of a run.
std::filesystem::path ScratchParent()
{
    std::error_code error;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Made once and never destroyed, so that the exit handler still has it; an
// abnormal exit (a finding) leaves it behind with the input.
const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path* folder = [] {
        std::string pattern = (ScratchParent() / "vesk-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("vesk fuzz: no scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }();
    return *folder;
}

}  // namespace

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::perror("vesk fuzz: cannot write the input");
        std::abort();
    }
    return path.string();
}
