// One process, as a user's check of an STL file would run: read a binary or
// text STL through the StlImport plug-in, make the model, weld, pair the
// edges, list the open edges and compute the volume. Prints the figures.
// With --model it stops once the model is made (the STL road of an import).
#include "ModelPlugin.h"
#include "core/MeshMeasures.h"
#include "core/MeshTopology.h"
#include "core/PluginModelConversion.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const bool modelOnly = argc == 3 && std::strcmp(argv[1], "--model") == 0;
    if (argc != 2 && !modelOnly) {
        std::fprintf(stderr, "usage: vesk_stl_check [--model] FILE.stl\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    ModelPlugin plugin("StlImport");
    LoadModelFn load = plugin.Load();
    if (!load)
        return 2;
    PluginModel block{};
    int loaded = load(path, nullptr, &block);
    CQvModel model;
    int converted = loaded == 1 ? TakePluginModel(&block, &model) : -1;
    FreePluginModel(&block);
    if (converted != 1) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    if (modelOnly) {
        std::printf("facets %zu vertices %zu\n", model.Triangles.size(), model.Vertices.size());
        return 0;
    }
    std::vector<OpenEdge> open;
    bool closed = BuildMeshTopology(&model) && ListOpenEdges(&model, open);
    float volume = 0;
    CalcMeshVolume(&model, &volume);
    std::printf("facets %zu vertices %zu open edges %zu closed %d volume %f\n",
                model.Triangles.size(), model.Vertices.size(), open.size(), closed ? 1 : 0,
                static_cast<double>(volume));
    return 0;
}
