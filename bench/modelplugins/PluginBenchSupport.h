// What the model plug-in benchmarks share: a plug-in module of the build's
// plug-in folder (ModelPlugin) and the scratch folder of one run.
#pragma once

#include "ModelPlugin.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// A folder in the temporary folder, named after the run's process, removed
// with everything in it at the end.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};
