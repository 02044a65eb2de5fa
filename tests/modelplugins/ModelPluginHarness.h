// Loading the model plug-ins as the program does (ListModuleFiles,
// LoadModule, GetExport over the plug-in folder) and moving models through
// their LoadModel and SaveModel exports.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "platform/LoadBudget.h"
#include "platform/ModuleLoader.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A model as plain arrays: what a reader handed over, or what a writer gets.
struct TestGroup {
    std::string name;
    std::vector<std::int32_t> indices;
    std::array<float, 4> ambient{0.2f, 0.2f, 0.2f, 1.0f};
    std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> specular{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
};

struct TestModel {
    std::vector<float> vertices;          // x, y, z a vertex
    std::vector<float> normals;           // x, y, z a normal
    std::vector<std::int32_t> triangles;  // v0, v1, v2, n0, n1, n2 a triangle
    std::vector<TestGroup> groups;        // in record order

    std::size_t TriangleCount() const { return triangles.size() / 6; }
    std::array<float, 3> Vertex(std::size_t i) const
    {
        return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]};
    }
    std::array<std::int32_t, 3> Corners(std::size_t t) const
    {
        return {triangles[6 * t], triangles[6 * t + 1], triangles[6 * t + 2]};
    }
    std::array<std::int32_t, 3> NormalIndices(std::size_t t) const
    {
        return {triangles[6 * t + 3], triangles[6 * t + 4], triangles[6 * t + 5]};
    }
    std::vector<std::string> GroupNames() const;
};

// One plug-in module from the plug-in folder.
class ModelPlugin {
public:
    explicit ModelPlugin(const std::string& name);
    ~ModelPlugin();
    ModelPlugin(const ModelPlugin&) = delete;
    ModelPlugin& operator=(const ModelPlugin&) = delete;

    void* Export(const char* name) const { return GetExport(module_, name); }
    bool Loaded() const { return module_ != nullptr; }

    // LoadModel into `model`, drawing from `budget` (none: no budget). On 1
    // it also checks that every block came unlocked and that the program's
    // conversion accepts the block; on 0 that nothing was handed over. The
    // blocks are freed as the program does.
    int Load(const std::string& path, TestModel& model, ProgressCallbackProc callback = nullptr,
             LoadBudget* budget = nullptr) const;
    // SaveModel of a block built from `model` (records in its group order).
    int Save(const std::string& path, const TestModel& model,
             ProgressCallbackProc callback = nullptr) const;

private:
    HMODULE module_ = nullptr;
};

// The calls a plug-in made to the progress callback; it answers 0 (cancel)
// at call number `cancelAt` (0-based), never when it is negative.
struct ProgressLog {
    static std::vector<std::pair<int, int>> calls;
    static int cancelAt;
    static void Reset(int cancelAtCall = -1);
    static int VESK_CALL Callback(int current, int total);
};

// A scratch folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path);

private:
    std::filesystem::path dir_;
};

// A fixture file of tests/data/models.
std::string FixturePath(const std::string& name);

// Little-endian bytes for building binary files.
std::string U16(std::uint16_t value);
std::string U32(std::uint32_t value);
std::string F32(float value);
