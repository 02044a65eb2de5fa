// vesk_result_hash nc|stl|rings FILE: hashes everything the core makes of a
// benchmark input, so that a change meant only to make it faster can be
// shown to leave every result byte-identical (compare the printed lines
// before and after).
//
// - nc: the codes LoadNcFile makes (type, text, flags, feed, end point; an
//   arc's centre, radius, angles and points), the points after
//   SetArcPrecision with a coarser and again the default tolerance, the end
//   points after SetMachiningStartPoint, and the path's bounding box.
// - stl: the exchange block the StlImport plug-in fills, the model made of
//   it, the model after welding and edge pairing, the open edges and the volume.
// - rings: the rings of our union of a ring set file.
#include "ModelPlugin.h"
#include "RingSets.h"
#include "core/MeshMeasures.h"
#include "core/MeshTopology.h"
#include "core/NcReader.h"
#include "core/PluginModelConversion.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits.
class Hash {
public:
    // Each byte is XORed in before the multiply, so the order of bytes matters but the split into
    // calls does not: "ab" then "c" hashes like "a" then "bc". Callers therefore add a count or
    // size ahead of data of varying length.
    void Add(const void* data, std::size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the bytes in memory, not the value: 0.0f and -0.0f compare equal but hash
    // differently.
    template <typename T>
    void AddValue(const T& value)
    {
        Add(&value, sizeof value);
    }
    // The count keeps {1},{2, 3} apart from {1, 2},{3}. An empty vector still adds its zero count.
    template <typename T, typename A>
    void AddVector(const std::vector<T, A>& values)
    {
        AddValue(values.size());
        Add(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t Value() const { return value_; }

private:
    // A hash to which nothing was added prints this start value, as both "nc points at" lines do
    // for a program without arcs.
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void Print(const char* what, const Hash& hash)
{
    std::printf("%s %016" PRIx64 "\n", what, hash.Value());
}

void AddPoint(Hash& hash, const TQvVector3f& p)
{
    hash.AddValue(p.x);
    hash.AddValue(p.y);
    hash.AddValue(p.z);
}

// Null for every code that is not an arc, so callers can test and use the result in one condition.
const CQvNcCodeArc* AsArc(const CQvNcCode* code)
{
    return code->GetType() == NCT_ARC ? dynamic_cast<const CQvNcCodeArc*>(code) : nullptr;
}

// Only arcs add anything. The count before each arc's points makes a point that moves from one arc
// to the next change the hash.
void AddArcPoints(Hash& hash, const CQvNcCodePtrArray& codes)
{
    for (const CQvNcCode* code : codes) {
        if (const CQvNcCodeArc* arc = AsArc(code)) {
            hash.AddValue(arc->Points.size());
            for (const TQvVector3f& p : arc->Points)
                AddPoint(hash, p);
        }
    }
}

int HashNc(const char* path)
{
    CQvNcCodePtrArray codes;
    if (LoadNcFile(path, &codes, nullptr) != NC_READ_LOADED) {
        std::fprintf(stderr, "%s: not loaded\n", path);
        return 1;
    }
    Hash loaded;
    std::size_t arcs = 0, points = 0;
    for (const CQvNcCode* code : codes) {
        loaded.AddValue(code->GetType());
        // The + 1 takes in the terminating zero, which marks where the text ends and the flags
        // begin.
        loaded.Add(code->Text, std::strlen(code->Text) + 1);
        loaded.AddValue(code->ModalFlags);
        loaded.AddValue(code->WordFlags);
        loaded.AddValue(code->Feedrate);
        AddPoint(loaded, code->EndPoint);
        if (const CQvNcCodeArc* arc = AsArc(code)) {
            ++arcs;
            points += arc->Points.size();
            AddPoint(loaded, arc->Center);
            loaded.AddValue(arc->Radius);
            loaded.AddValue(arc->StartAngle);
            loaded.AddValue(arc->SweepAngle);
        }
    }
    AddArcPoints(loaded, codes);
    std::printf("nc codes %zu arcs %zu points %zu\n", codes.size(), arcs, points);
    Print("nc loaded", loaded);
    Hash coarse, fine, moved;
    // The codes are changed in place, so the order of these stages is part of the result. The
    // hashes here cover arc points only and cannot be compared with "nc loaded".
    codes.SetArcPrecision(0.01f);
    AddArcPoints(coarse, codes);
    Print("nc points at 0.01", coarse);
    codes.SetArcPrecision(0.001f);
    AddArcPoints(fine, codes);
    Print("nc points at 0.001", fine);
    // Works on the points left by the 0.001 tolerance; the end points of all codes are hashed, not
    // only those of arcs.
    codes.SetMachiningStartPoint({1.0f, -2.0f, 150.0f});
    for (const CQvNcCode* code : codes)
        AddPoint(moved, code->EndPoint);
    AddArcPoints(moved, codes);
    TQvVector3f min, max;
    codes.GetBoundingBox(min, max);
    AddPoint(moved, min);
    AddPoint(moved, max);
    Print("nc moved and box", moved);
    return 0;
}

void AddBlock(Hash& hash, HGLOBAL handle, std::size_t bytes)
{
    hash.AddValue(bytes);
    // An empty block adds just its zero size, and its handle is never locked.
    if (bytes == 0)
        return;
    hash.Add(GlobalLock(handle), bytes);
    GlobalUnlock(handle);
}

void AddPluginModel(Hash& hash, const PluginModel& block)
{
    AddBlock(hash, block.vertices, block.vertexCount * kPluginVertexBytes);
    AddBlock(hash, block.normals, block.normalCount * kPluginVertexBytes);
    AddBlock(hash, block.triangles, block.triangleCount * kPluginTriangleBytes);
    hash.AddValue(block.groupCount);
    // The group array stays locked through the loop because each group's own handles are read from
    // it. With no groups the pointer is null and the loop does not run.
    auto* groups = static_cast<PluginGroup*>(block.groupCount ? GlobalLock(block.groups) : nullptr);
    for (std::uint32_t g = 0; g < block.groupCount; ++g) {
        AddBlock(hash, groups[g].name, kPluginNameBytes);
        AddBlock(hash, groups[g].indices, groups[g].indexCount * kPluginIndexBytes);
        // Takes 13 floats, 52 bytes, from the start of ambient, so the field order of PluginGroup
        // decides what is hashed.
        hash.Add(groups[g].ambient, sizeof(float) * 13);
    }
    if (groups)
        GlobalUnlock(block.groups);
}

void AddModel(Hash& hash, const CQvModel& model)
{
    hash.AddVector(model.Vertices);
    hash.AddVector(model.VertexNormals);
    hash.AddVector(model.FaceNormals);
    hash.AddVector(model.Triangles);
    hash.AddValue(model.Groups.size());
    for (const auto& group : model.Groups) {
        hash.AddValue(group->Name.size());
        hash.Add(group->Name.data(), group->Name.size() * sizeof(char16_t));
        hash.AddVector(group->TriangleIndices);
        hash.Add(group->Material.Ambient, sizeof(float) * 13);
        // The address itself can differ between runs, so only whether the group points back to
        // this model is hashed.
        hash.AddValue(group->Owner == &model);
    }
}

int HashStl(const char* path)
{
    ModelPlugin plugin("StlImport");
    LoadModelFn load = plugin.Load();
    if (!load)
        return 2;
    PluginModel block{};
    CQvModel model;
    Hash read, made, welded, open;
    const bool loaded = load(path, nullptr, &block) == 1;
    // The block has to be hashed here, before it is handed to the conversion and then freed.
    if (loaded)
        AddPluginModel(read, block);
    const bool converted = loaded && TakePluginModel(&block, &model) == 1;
    // Runs before the early return, so the block is released after a failed load or conversion
    // too.
    FreePluginModel(&block);
    if (!converted) {
        std::fprintf(stderr, "%s: not read\n", path);
        return 1;
    }
    Print("stl block", read);
    AddModel(made, model);
    Print("stl model", made);
    // Changes the model in place, hence the separate hash taken before it. A false result is
    // printed and hashing goes on, so it becomes part of the compared output.
    const bool topology = BuildMeshTopology(&model);
    AddModel(welded, model);
    welded.AddVector(model.EdgePairing);
    std::printf("stl topology %d vertices %zu\n", topology ? 1 : 0, model.Vertices.size());
    Print("stl welded and paired", welded);
    std::vector<OpenEdge> edges;
    const bool closed = ListOpenEdges(&model, edges);
    open.AddVector(edges);
    float volume = 0;
    const bool measured = CalcMeshVolume(&model, &volume);
    std::printf("stl closed %d open edges %zu\n", closed ? 1 : 0, edges.size());
    Print("stl open edges", open);
    // %a prints the volume as a hexadecimal float, without rounding, so a change in the last bit
    // shows.
    std::printf("stl volume %d %a\n", measured ? 1 : 0, double(volume));
    return 0;
}

void AddRing(Hash& hash, const Ring& ring)
{
    hash.AddValue(ring.size());
    for (const Point2f& p : ring) {
        hash.AddValue(p.x);
        hash.AddValue(p.y);
    }
}

int HashRings(const char* path)
{
    RingSet set;
    std::vector<PolygonWithHoles> out;
    if (!ReadRingSet(path, set)) {
        std::fprintf(stderr, "%s: not read\n", path);
        return 1;
    }
    // A failed union does not end the run: it shows as "united 0" beside whatever out holds.
    const bool united = UniteRingSet(set, out);
    Hash hash;
    std::size_t rings = 0;
    for (const PolygonWithHoles& polygon : out) {
        AddRing(hash, polygon.Outer);
        // The hole count separates an outer ring with one hole (ring, 1, ring) from two polygons
        // without holes (ring, 0, ring, 0).
        hash.AddValue(polygon.Holes.size());
        for (const Ring& hole : polygon.Holes)
            AddRing(hash, hole);
        rings += 1 + polygon.Holes.size();
    }
    std::printf("rings united %d polygons %zu rings %zu\n", united ? 1 : 0, out.size(), rings);
    Print("rings union", hash);
    return 0;
}

}  // namespace

// Exit status 2 means wrong usage or no load function from the plug-in, 1 an input that could not
// be read, and 0 that all lines were printed.
int main(int argc, char** argv)
{
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind == "nc")
        return HashNc(argv[2]);
    if (kind == "stl")
        return HashStl(argv[2]);
    if (kind == "rings")
        return HashRings(argv[2]);
    std::fprintf(stderr, "usage: %s nc|stl|rings FILE\n", argv[0]);
    return 2;
}
