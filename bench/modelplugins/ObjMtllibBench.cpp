// The OBJ reader on a hostile file: 2,500 "mtllib" lines naming one 1 MB
// material file, once with 15,320 full materials and once with 72,223 bare
// "newmtl" lines, beside the same OBJ file with a single "mtllib" line.
// Reading the material file again for every line made this quadratic.
#include "PluginBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kMtllibLines = 2500;

std::string MaterialName(int k)
{
    char name[16];
    std::snprintf(name, sizeof name, "m%05d", k);
    return name;
}

// The scratch files of one run.
class MtllibFiles {
public:
    MtllibFiles()
    {
        std::ofstream full(Path("full.mtl"), std::ios::binary);
        for (int k = 0; k < 15320; ++k) {
            full << "newmtl " << MaterialName(k) << "\nKa 0.1 0.1 0.1\nKd 0.5 0.25 0.125\n"
                 << "Ks 0.2 0.2 0.2\nNs 250\n";
        }
        std::ofstream bare(Path("bare.mtl"), std::ios::binary);
        for (int k = 0; k < 72223; ++k)
            bare << "newmtl " << MaterialName(k) << "\n";
        for (const char* mtl : {"full", "bare"}) {
            WriteObj(std::string(mtl) + "-repeated.obj", std::string(mtl) + ".mtl", kMtllibLines);
            WriteObj(std::string(mtl) + "-once.obj", std::string(mtl) + ".mtl", 1);
        }
    }
    std::string Path(const std::string& name) const { return folder_.Path(name); }

private:
    void WriteObj(const std::string& name, const std::string& mtl, int lines)
    {
        std::ofstream obj(Path(name), std::ios::binary);
        for (int i = 0; i < lines; ++i)
            obj << "mtllib " << mtl << "\n";
        obj << "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nusemtl " << MaterialName(15319) << "\nf 1 2 3\n";
    }

    BenchFolder folder_{"vesk-mtllib-bench-"};
};

const MtllibFiles& Files()
{
    static MtllibFiles files;
    return files;
}

void LoadObj(benchmark::State& state, const std::string& file)
{
    ModelPlugin plugin("ObjImport");
    std::string path = Files().Path(file);
    for (auto _ : state) {
        PluginModel block{};
        if (plugin.Load()(path.c_str(), nullptr, &block) != 1)
            state.SkipWithError("load failed");
        FreePluginModel(&block);
    }
}

void RegisterAll()
{
    for (const char* mtl : {"full", "bare"}) {
        for (const char* lines : {"repeated", "once"}) {
            std::string file = std::string(mtl) + "-" + lines + ".obj";
            benchmark::RegisterBenchmark(("LoadObj/" + file).c_str(), LoadObj, file)
                ->Unit(benchmark::kMillisecond);
        }
    }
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
