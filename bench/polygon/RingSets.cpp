/*
 * Builds the named ring sets for the polygon benchmarks, stores them in a binary file and unites
 * them. Each set carries the power-of-two scale that suits its coordinates and a flag that selects
 * how it is united. Writing and reading must visit the fields in the same order, because the file
 * holds just counts and raw data. Outer rings are built counter-clockwise and holes clockwise, and
 * the area sums depend on that.
 */
#include "RingSets.h"

#include "core/MonoMap.h"
#include "core/PolygonUnion.h"
#include "core/QvModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

// Builds a flat grid of quads, 1000 to a row, leaving out those inside 40 random discs. The fixed
// seed makes each call return the same plate. Triangles are added in pairs, so an odd request is
// exceeded by one.
std::unique_ptr<CQvModel> MakePerforatedPlate(size_t triangles)
{
    constexpr int kQuadsX = 1000;
    constexpr float kStep = 0.1f;
    auto model = std::make_unique<CQvModel>();
    std::mt19937 random(3);
    // Neighbours 0.1 apart can close in by at most 0.04, so the grid keeps its order.
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    auto addRow = [&](int j) {
        for (int i = 0; i <= kQuadsX; ++i)
            model->Vertices.push_back({i * kStep + jitter(random), j * kStep + jitter(random), 0});
    };
    struct Disc {
        float x, y, r;
    };
    std::vector<Disc> discs;
    std::uniform_real_distribution<float> where(5, 95), radius(0.5f, 3.0f);
    for (int k = 0; k < 40; ++k)
        discs.push_back({where(random), where(random) * 0.5f, radius(random)});
    auto punched = [&](float x, float y) {
        for (const Disc& d : discs)
            if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) < d.r * d.r)
                return true;
        return false;
    };
    // Relies on addRow appending 1001 vertices per row: (2, 1) is vertex 1003.
    auto index = [&](int i, int j) { return j * (kQuadsX + 1) + i; };
    addRow(0);
    for (int j = 0; model->Triangles.size() < triangles; ++j) {
        // The quads of row j use the vertices of row j + 1, so that row must exist first.
        addRow(j + 1);
        for (int i = 0; i < kQuadsX && model->Triangles.size() < triangles; ++i) {
            // The quad's unjittered centre decides, so quads vanish whole and the holes get
            // stepped edges.
            if (punched((i + 0.5f) * kStep, (j + 0.5f) * kStep))
                continue;
            CQvIndexedTriangle a, b;
            int v00 = index(i, j), v10 = index(i + 1, j), v11 = index(i + 1, j + 1), v01 = index(i, j + 1);
            a.Vertex[0] = v00, a.Vertex[1] = v10, a.Vertex[2] = v11;
            b.Vertex[0] = v00, b.Vertex[1] = v11, b.Vertex[2] = v01;
            model->Triangles.push_back(a);
            model->Triangles.push_back(b);
        }
    }
    return model;
}

namespace {

std::vector<Ring> TracedRings(int divisions)
{
    std::unique_ptr<CQvModel> plate = MakePerforatedPlate(1000000);
    std::vector<Ring> rings;
    bool ok = false;
    CQvMonoMap map(plate.get(), divisions, ok);
    // Widening before the multiplication keeps the cell count from overflowing int.
    CQvMonoMap::VisitedMarks visited(size_t(map.CountX()) * map.CountY(), 0);
    if (ok)
        map.TraceAllBoundaries(visited, rings);
    return rings;
}

// Climbs right and up in turn, then closes along the top and left side, counter-clockwise. With 60
// steps of 0.25 it spans 15 units and has 122 points.
Ring Staircase(float x, float y, int steps, float tread)
{
    Ring ring{{x, y}};
    for (int k = 0; k < steps; ++k) {
        ring.push_back({x + (k + 1) * tread, y + k * tread});
        ring.push_back({x + (k + 1) * tread, y + (k + 1) * tread});
    }
    ring.push_back({x, y + steps * tread});
    return ring;
}

Ring Square(float x0, float y0, float side, bool clockwise)
{
    Ring ring{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// Overlapping staircases on a grid of 1/8 units (exact after scaling).
std::vector<PolygonWithHoles> Staircases()
{
    std::vector<PolygonWithHoles> polygons;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> cell(0, 800);
    for (int k = 0; k < 400; ++k)
        polygons.push_back({Staircase(cell(random) / 8.0f, cell(random) / 8.0f, 60, 0.25f), {}});
    return polygons;
}

std::vector<PolygonWithHoles> PerforatedSquares()
{
    std::vector<PolygonWithHoles> polygons;
    // Holes are 1 wide and 2 apart, and the second square is shifted by 0.5 both ways. Holes at
    // 0.5 to 1.5 and 1.0 to 2.0 leave only 1.0 to 1.5 open in the union.
    for (float shift : {0.0f, 0.5f}) {
        PolygonWithHoles p{Square(shift, shift, 200, false), {}};
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 100; ++i)
                p.Holes.push_back(Square(shift + 0.5f + 2 * i, shift + 0.5f + 2 * j, 1, true));
        polygons.push_back(std::move(p));
    }
    return polygons;
}

// Shoelace sum in double, positive for counter-clockwise rings and zero for an empty one. The
// modulo joins the last point to the first.
double RingArea(const Ring& ring)
{
    double twice = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Point2f& a = ring[i];
        const Point2f& b = ring[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2;
}

constexpr char kMagic[8] = {'V', 'R', 'I', 'N', 'G', 'S', '1', '\n'};

// Owns the handle, so copying is disabled to prevent a second close. A failed open leaves it null
// and makes every transfer return false, which spares callers a separate check.
class File {
public:
    File(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
    ~File()
    {
        if (file_)
            std::fclose(file_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Put(const void* data, size_t bytes) { return file_ && std::fwrite(data, 1, bytes, file_) == bytes; }
    bool Get(void* data, size_t bytes) { return file_ && std::fread(data, 1, bytes, file_) == bytes; }
    bool PutCount(size_t count)
    {
        auto value = static_cast<std::uint32_t>(count);
        return Put(&value, sizeof value);
    }
    bool GetCount(size_t& count)
    {
        std::uint32_t value;
        if (!Get(&value, sizeof value))
            return false;
        count = value;
        return true;
    }
    bool PutRing(const Ring& ring) { return PutCount(ring.size()) && Put(ring.data(), ring.size() * sizeof(Point2f)); }
    bool GetRing(Ring& ring)
    {
        size_t count;
        // Checked before the resize, so a damaged count cannot ask for more than 2 GiB of points.
        if (!GetCount(count) || count > (size_t(1) << 28))
            return false;
        ring.resize(count);
        return Get(ring.data(), count * sizeof(Point2f));
    }
    // Reports write errors that show up only at the final flush, which the destructor would drop.
    // Clearing the handle keeps the destructor from closing it again.
    bool Close()
    {
        bool ok = file_ && std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

// Rings are written and read as raw memory, so padding or another field type would change the
// format.
static_assert(sizeof(Point2f) == 8, "two floats a point, as in the file");

}  // namespace

bool MakeRingSet(const std::string& name, RingSet& set)
{
    set = RingSet();
    if (name == "traced1000" || name == "traced4000") {
        set.asRings = true;
        // The traced rings lie on the raster's grid lines (floats below
        // 128): 2^24 keeps every bit but those of coordinates within 1e-3 of zero.
        set.scaleBits = 24;
        for (Ring& ring : TracedRings(name == "traced1000" ? 1000 : 4000))
            set.polygons.push_back({std::move(ring), {}});
        return true;
    }
    if (name == "staircases") {
        // Starts lie on eighths and treads are quarters, so 3 bits turn each coordinate into a
        // whole number.
        set.scaleBits = 3;
        set.polygons = Staircases();
        return true;
    }
    if (name == "perforated") {
        // All coordinates are multiples of one half.
        set.scaleBits = 1;
        set.polygons = PerforatedSquares();
        return true;
    }
    return false;
}

bool WriteRingSet(const std::string& path, const RingSet& set)
{
    File file(path, "wb");
    std::int32_t header[2] = {set.asRings ? 1 : 0, set.scaleBits};
    if (!file.Put(kMagic, sizeof kMagic) || !file.Put(header, sizeof header) || !file.PutCount(set.polygons.size()))
        return false;
    for (const PolygonWithHoles& p : set.polygons) {
        if (!file.PutRing(p.Outer) || !file.PutCount(p.Holes.size()))
            return false;
        for (const Ring& hole : p.Holes)
            if (!file.PutRing(hole))
                return false;
    }
    return file.Close();
}

bool ReadRingSet(const std::string& path, RingSet& set)
{
    // A failed read can leave the set partly filled, so its content counts only when the result is
    // true.
    set = RingSet();
    File file(path, "rb");
    char magic[sizeof kMagic];
    std::int32_t header[2];
    size_t count;
    if (!file.Get(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !file.Get(header, sizeof header) || !file.GetCount(count))
        return false;
    set.asRings = header[0] != 0;
    set.scaleBits = header[1];
    set.polygons.resize(count);
    for (PolygonWithHoles& p : set.polygons) {
        size_t holes;
        if (!file.GetRing(p.Outer) || !file.GetCount(holes) || holes > (size_t(1) << 24))
            return false;
        p.Holes.resize(holes);
        for (Ring& hole : p.Holes)
            if (!file.GetRing(hole))
                return false;
    }
    return true;
}

bool UniteRingSet(const RingSet& set, std::vector<PolygonWithHoles>& out)
{
    // Here each traced ring is stored as a polygon of its own with no holes attached, so the rings
    // go in as one flat list.
    if (set.asRings)
        return MergeRings(AllRings(set.polygons), out);
    return MergePolygons(set.polygons, out);
}

// Copies each outer ring followed by its holes. The grouping is lost, and only the direction of a
// ring still marks it as a hole.
std::vector<Ring> AllRings(const std::vector<PolygonWithHoles>& polygons)
{
    std::vector<Ring> rings;
    for (const PolygonWithHoles& p : polygons) {
        rings.push_back(p.Outer);
        rings.insert(rings.end(), p.Holes.begin(), p.Holes.end());
    }
    return rings;
}

double AreaOf(const std::vector<PolygonWithHoles>& polygons)
{
    double area = 0;
    for (const PolygonWithHoles& p : polygons) {
        area += RingArea(p.Outer);
        // Added, not subtracted, because a clockwise hole already has negative area: a square of
        // side 200 with 10,000 unit holes gives 40,000 - 10,000 = 30,000.
        for (const Ring& hole : p.Holes)
            area += RingArea(hole);
    }
    return area;
}
