// Model plug-in load and save times on a generated closed torus of 1M
// triangles (500 rings of 1000 segments), each beside the time to read the
// same file into memory, and the peers when installed, all with a warm
// file cache: assimp's raw import of the same file (less the same command
// on a one-triangle file), and admesh's exact edge check against our
// whole-process STL check (read, model, weld, edge pairing, volume).
//
// The files are generated once per run in a scratch folder: binary and
// text STL directly, OBJ and 3DS through our own writers.
#include "PluginBenchSupport.h"
#include "TorusStl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The mesh as the program hands a model to a writer: one group "Torus".
void BuildBlock(const TorusMesh& mesh, PluginModel& block)
{
    float* vertices;
    std::int32_t* triangles;
    PluginGroup* groups;
    auto triangleCount = static_cast<std::uint32_t>(mesh.corners.size() / 3);
    AllocPluginModel(&block, static_cast<std::uint32_t>(mesh.vertices.size() / 3), &vertices, 0,
                     nullptr, triangleCount, &triangles, 1, &groups);
    std::copy(mesh.vertices.begin(), mesh.vertices.end(), vertices);
    for (std::size_t t = 0; t < triangleCount; ++t)
        std::copy_n(&mesh.corners[3 * t], 3, triangles + 6 * t);
    char* name;
    std::int32_t* indices;
    InitPluginGroup(&groups[0], &name, triangleCount, &indices);
    std::strcpy(name, "Torus");
    for (std::uint32_t t = 0; t < triangleCount; ++t)
        indices[t] = static_cast<std::int32_t>(t);
    UnlockPluginModel(&block);
}

// The generated files of one run: the full model and a one-triangle model per format.
class BenchFiles {
public:
    BenchFiles()
    {
        Write(MakeTorus(500, 1000), "");
        TorusMesh tiny;
        tiny.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        tiny.corners = {0, 1, 2};
        Write(tiny, "tiny-");
        BuildBlock(MakeTorus(500, 1000), block_);
    }
    ~BenchFiles() { FreePluginModel(&block_); }

    std::string Path(const std::string& name) const { return folder_.Path(name); }
    const PluginModel& Block() const { return block_; }

private:
    void Write(const TorusMesh& mesh, const std::string& prefix)
    {
        WriteTorusStl(mesh, Path(prefix + "binary.stl"), true);
        WriteTorusStl(mesh, Path(prefix + "text.stl"), false);
        PluginModel block{};
        BuildBlock(mesh, block);
        ModelPlugin("ObjExport").Save()(Path(prefix + "model.obj").c_str(), nullptr, &block);
        ModelPlugin("3dsExport").Save()(Path(prefix + "model.3ds").c_str(), nullptr, &block);
        FreePluginModel(&block);
    }

    BenchFolder folder_{"vesk-modelplugin-bench-"};
    PluginModel block_{};
};

const BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

struct Format {
    const char* label;
    const char* file;
    const char* reader;
};

const Format kLoads[] = {
    {"BinaryStl", "binary.stl", "StlImport"},
    {"TextStl", "text.stl", "StlImport"},
    {"Obj", "model.obj", "ObjImport"},
    {"3ds", "model.3ds", "3dsImport"},
};

std::vector<char> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void SetFileCounters(benchmark::State& state, const std::string& path)
{
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
    state.counters["triangles"] = 1e6;
}

void LoadModelBench(benchmark::State& state, const Format& format)
{
    ModelPlugin plugin(format.reader);
    std::string path = Files().Path(format.file);
    for (auto _ : state) {
        PluginModel block{};
        if (plugin.Load()(path.c_str(), nullptr, &block) != 1)
            state.SkipWithError("load failed");
        FreePluginModel(&block);
    }
    SetFileCounters(state, path);
}

void ReadIntoMemoryBench(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWhole(path));
    SetFileCounters(state, path);
}

void SaveModelBench(benchmark::State& state, const char* writer, const char* extension)
{
    ModelPlugin plugin(writer);
    std::string path = Files().Path(std::string("saved") + extension);
    for (auto _ : state) {
        if (plugin.Save()(path.c_str(), nullptr, &Files().Block()) != 1)
            state.SkipWithError("save failed");
    }
    SetFileCounters(state, path);
    // The time to read the written file into memory, for comparison.
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadWhole(path));
    state.counters["read_file_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fs::remove(path);
}

// Seconds a shell command takes as a whole process.
double RunSeconds(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A whole-process peer, timed by hand; `baseline` (a run on a tiny file)
// is taken off each run when given. One untimed run warms the cache.
void ProcessBench(benchmark::State& state, const std::string& command, const std::string& baseline)
{
    RunSeconds(command);
    for (auto _ : state) {
        double seconds = RunSeconds(command);
        double base = baseline.empty() ? 0.0 : RunSeconds(baseline);
        if (seconds < 0 || base < 0) {
            state.SkipWithError("command failed");
            break;
        }
        state.SetIterationTime(std::max(seconds - base, 0.0));
    }
}

void RegisterAll()
{
    for (const Format& format : kLoads) {
        std::string path = Files().Path(format.file);
        benchmark::RegisterBenchmark((std::string("Load/") + format.label).c_str(), LoadModelBench, format)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark((std::string("ReadIntoMemory/") + format.label).c_str(),
                                     ReadIntoMemoryBench, path)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
#ifdef VESK_ASSIMP
        std::string tiny = Files().Path(std::string("tiny-") + format.file);
        benchmark::RegisterBenchmark((std::string("AssimpRawImport/") + format.label).c_str(),
                                     ProcessBench, std::string(VESK_ASSIMP) + " info " + path + " -r",
                                     std::string(VESK_ASSIMP) + " info " + tiny + " -r")
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
#endif
    }
    const std::pair<const char*, const char*> saves[] = {
        {"ObjExport", ".obj"}, {"3dsExport", ".3ds"}, {"DxfExport", ".dxf"}, {"GtsExport", ".gts"}};
    for (const auto& [writer, extension] : saves) {
        benchmark::RegisterBenchmark((std::string("Save/") + writer).c_str(), SaveModelBench, writer,
                                     extension)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    std::string stl = Files().Path("binary.stl");
    benchmark::RegisterBenchmark("StlCheckProcess/Ours", ProcessBench,
                                 std::string(VESK_STL_CHECK) + " " + stl, std::string())
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
#ifdef VESK_ADMESH
    benchmark::RegisterBenchmark("StlCheckProcess/Admesh", ProcessBench,
                                 std::string(VESK_ADMESH) + " -e " + stl, std::string())
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
