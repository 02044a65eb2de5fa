#include "core/MeshTopology.h"

#include "platform/LargeMemory.h"

#include <algorithm>
#include <bit>
#include <new>

namespace {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

// The bits of a coordinate with -0 folded onto +0, so that bit equality is
// float equality (and NaNs, which the exchange block refuses, still compare
// consistently instead of breaking the table).
std::uint32_t CoordinateBits(float f)
{
    auto bits = std::bit_cast<std::uint32_t>(f);
    return bits << 1 == 0 ? 0 : bits;
}

struct VertexBits {
    std::uint32_t x, y, z;
    bool operator==(const VertexBits&) const = default;
};

VertexBits BitsOf(const TQvVector3f& v) { return {CoordinateBits(v.x), CoordinateBits(v.y), CoordinateBits(v.z)}; }

// Multiplicative: every key bit reaches the top bits, which the table uses
// (coordinates on a grid have long runs of zero mantissa bits).
std::uint64_t Hash(const VertexBits& k)
{
    std::uint64_t xy = static_cast<std::uint64_t>(k.x) << 32 | k.y;
    return (xy ^ (k.z * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
}

// Open addressing over the merged vertices, which are compacted in place at
// the front of the vertex list: slot -> merged index, kEmptySlot when free.
// Kept at most half full.
class WeldTable {
public:
    // Sized for a sixth of `expected` merged vertices (a closed mesh's
    // share in a triangle soup, each vertex in about six triangles); grows
    // by doubling beyond that.
    WeldTable(const TQvPointList& merged, std::size_t expected) : merged_(merged)
    {
        Fill(std::bit_ceil(std::max<std::size_t>(1024, expected / 6 * 2)));
    }

    // Brings the first slot of a key of hash `hash` into the cache, ahead of its Find.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash >> shift_]); }

    // The merged index of `key` (whose hash is `hash`), or the free slot where it belongs.
    std::uint32_t* Find(const VertexBits& key, std::uint64_t hash, std::uint32_t& found)
    {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t h = hash >> shift_;; h = (h + 1) & mask) {
            found = slots_[h];
            if (found == kEmptySlot || BitsOf(merged_[found]) == key)
                return &slots_[h];
        }
    }

    void Added(std::size_t count)
    {
        if (count * 2 > slots_.size())
            Grow(count);
    }

private:
    // The slots are probed at random: in huge pages, so that the probes
    // do not miss the TLB as well as the cache.
    void Fill(std::size_t size)
    {
        slots_ = {};
        ReserveInHugePages(slots_, size);
        slots_.assign(size, kEmptySlot);
        shift_ = 64 - std::countr_zero(size);
    }

    void Grow(std::size_t count)
    {
        Fill(slots_.size() * 2);
        std::uint32_t unused;
        for (std::size_t k = 0; k < count; ++k) {
            VertexBits key = BitsOf(merged_[k]);
            *Find(key, Hash(key), unused) = static_cast<std::uint32_t>(k);
        }
    }

    const TQvPointList& merged_;
    std::vector<std::uint32_t> slots_;  // a power of two
    int shift_ = 0;                     // a hash's top log2(slots_.size()) bits are its first slot
};

// A soup as the STL reader makes it: corner c of triangle t is vertex
// 3·t + c, and there is no other vertex.
bool IsPlainSoup(const CQvModel& model)
{
    if (model.Vertices.size() != 3 * model.Triangles.size())
        return false;
    for (std::size_t t = 0; t < model.Triangles.size(); ++t) {
        const std::int32_t* v = model.Triangles[t].Vertex;
        const auto first = static_cast<std::int64_t>(3 * t);
        if (v[0] != first || v[1] != first + 1 || v[2] != first + 2)
            return false;
    }
    return true;
}

// IsValidTriangle, inlined into the loops over every triangle.
bool IsValid(const CQvIndexedTriangle& triangle, std::size_t vertexCount)
{
    const std::int32_t* v = triangle.Vertex;
    for (int c = 0; c < 3; ++c)
        if (v[c] < 0 || static_cast<std::size_t>(v[c]) >= vertexCount)
            return false;
    return v[0] != v[1] && v[1] != v[2] && v[0] != v[2];
}

// The triangles' corners at each vertex, valid triangles only, each list in
// decreasing triangle index (compressed rows: the corners of vertex v are
// corners[offsets[v] .. offsets[v + 1])).
struct Incidence {
    std::vector<std::uint32_t> offsets;
    std::vector<std::int32_t> corners;
};

Incidence BuildIncidence(const CQvModel& model)
{
    const std::size_t vertexCount = model.Vertices.size();
    Incidence incidence;
    ReserveInHugePages(incidence.offsets, vertexCount + 1);
    incidence.offsets.assign(vertexCount + 1, 0);
    for (const CQvIndexedTriangle& triangle : model.Triangles)
        if (IsValid(triangle, vertexCount))
            for (int c = 0; c < 3; ++c)
                ++incidence.offsets[triangle.Vertex[c] + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        incidence.offsets[v + 1] += incidence.offsets[v];
    ReserveInHugePages(incidence.corners, incidence.offsets[vertexCount]);
    incidence.corners.resize(incidence.offsets[vertexCount]);
    std::vector<std::uint32_t> cursor;
    ReserveInHugePages(cursor, vertexCount);
    cursor.assign(incidence.offsets.begin(), incidence.offsets.end() - 1);
    for (std::size_t t = model.Triangles.size(); t-- > 0;) {
        const CQvIndexedTriangle& triangle = model.Triangles[t];
        if (IsValid(triangle, vertexCount))
            for (int c = 0; c < 3; ++c)
                incidence.corners[cursor[triangle.Vertex[c]]++] = static_cast<std::int32_t>(3 * t + c);
    }
    return incidence;
}

// Pairs the corners around one vertex. A second claim on a member marks the
// members involved -2 (and the earlier partner's), and the -2 marks become
// open edges once the vertex is done.
class VertexPairing {
public:
    VertexPairing(const CQvModel& model, std::vector<EdgePairingEntry>& table) : model_(model), table_(table) {}

    void Pair(const std::int32_t* corners, std::size_t count)
    {
        conflict_ = false;
        Prepare(corners, count);
        if (count <= kDirectScanLimit)
            PairByScan(count);
        else
            PairByNeighbour(count);
        if (conflict_)
            ClearConflicts(count);
    }

private:
    // Up to this many corners a direct scan of the later list entries is
    // cheapest; above it the partners are looked up by neighbour vertex, so a
    // vertex of high degree does not cost the square of its degree.
    static constexpr std::size_t kDirectScanLimit = 16;

    void Prepare(const std::int32_t* corners, std::size_t count)
    {
        corners_ = corners;
        arriving_.resize(count);
        leaving_.resize(count);
        for (std::size_t p = 0; p < count; ++p) {
            const std::int32_t* v = model_.Triangles[corners[p] / 3].Vertex;
            const int c = corners[p] % 3;
            arriving_[p] = v[c == 0 ? 2 : c - 1];
            leaving_[p] = v[c == 2 ? 0 : c + 1];
        }
    }

    bool BothSet(std::int32_t k) const { return table_[k].acrossLeaving != -1 && table_[k].acrossArriving != -1; }

    using Member = std::int32_t EdgePairingEntry::*;

    // K's member `mine` against K2's mirrored member `theirs`: K's arriving
    // edge (w -> v) against K2's leaving edge (v -> w), or the other way round.
    void Match(std::int32_t k, std::int32_t k2, Member mine, Member theirs)
    {
        std::int32_t& a = table_[k].*mine;
        std::int32_t& b = table_[k2].*theirs;
        if (a == -1 && b == -1) {
            a = k2;
            b = k;
            return;
        }
        conflict_ = true;
        if (a >= 0)
            table_[a].*theirs = -2;
        if (b >= 0)
            table_[b].*mine = -2;
        a = -2;
        b = -2;
    }

    void MatchArriving(std::int32_t k, std::int32_t k2)
    {
        Match(k, k2, &EdgePairingEntry::acrossArriving, &EdgePairingEntry::acrossLeaving);
    }

    void MatchLeaving(std::int32_t k, std::int32_t k2)
    {
        Match(k, k2, &EdgePairingEntry::acrossLeaving, &EdgePairingEntry::acrossArriving);
    }

    void PairByScan(std::size_t count)
    {
        for (std::size_t p = 0; p < count; ++p) {
            const std::int32_t k = corners_[p];
            for (std::size_t q = p + 1; q < count && !BothSet(k); ++q) {
                if (arriving_[p] == leaving_[q])
                    MatchArriving(k, corners_[q]);
                if (leaving_[p] == arriving_[q])
                    MatchLeaving(k, corners_[q]);
            }
        }
    }

    // The same walk as PairByScan, visiting only the later entries that
    // match: those whose leaving neighbour is p's arriving one, and those
    // whose arriving neighbour is p's leaving one, merged in list order.
    // Members change only at such entries, so the result is the same.
    void PairByNeighbour(std::size_t count)
    {
        SortByNeighbour(leaving_, byLeaving_);
        SortByNeighbour(arriving_, byArriving_);
        for (std::size_t p = 0; p < count; ++p) {
            const std::int32_t k = corners_[p];
            auto a = std::lower_bound(byLeaving_.begin(), byLeaving_.end(), Key(arriving_[p], p + 1));
            auto b = std::lower_bound(byArriving_.begin(), byArriving_.end(), Key(leaving_[p], p + 1));
            for (;;) {
                std::uint64_t qa = NextPosition(a, byLeaving_, arriving_[p]);
                std::uint64_t qb = NextPosition(b, byArriving_, leaving_[p]);
                std::uint64_t q = std::min(qa, qb);
                if (q == kNoPosition || BothSet(k))
                    break;
                if (qa == q) {
                    MatchArriving(k, corners_[q]);
                    ++a;
                }
                if (qb == q) {
                    MatchLeaving(k, corners_[q]);
                    ++b;
                }
            }
        }
    }

    static constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};

    static std::uint64_t Key(std::int32_t neighbour, std::size_t position)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(neighbour)) << 32) | position;
    }

    static std::uint64_t NextPosition(std::vector<std::uint64_t>::const_iterator it,
                                      const std::vector<std::uint64_t>& sorted, std::int32_t neighbour)
    {
        if (it == sorted.end() || (*it >> 32) != static_cast<std::uint32_t>(neighbour))
            return kNoPosition;
        return *it & 0xFFFFFFFFu;
    }

    static void SortByNeighbour(const std::vector<std::int32_t>& neighbours, std::vector<std::uint64_t>& sorted)
    {
        sorted.resize(neighbours.size());
        for (std::size_t p = 0; p < neighbours.size(); ++p)
            sorted[p] = Key(neighbours[p], p);
        std::sort(sorted.begin(), sorted.end());
    }

    void ClearConflicts(std::size_t count)
    {
        for (std::size_t p = 0; p < count; ++p) {
            EdgePairingEntry& e = table_[corners_[p]];
            if (e.acrossLeaving == -2)
                e.acrossLeaving = -1;
            if (e.acrossArriving == -2)
                e.acrossArriving = -1;
        }
    }

    const CQvModel& model_;
    std::vector<EdgePairingEntry>& table_;
    bool conflict_ = false;
    // Per list position: the corner (the vertex's incidence list, read
    // only while Pair runs), and the vertices its arriving edge comes from
    // and its leaving edge goes to.
    const std::int32_t* corners_ = nullptr;
    std::vector<std::int32_t> arriving_, leaving_;
    // (neighbour << 32 | position), sorted: the lookups of PairByNeighbour.
    std::vector<std::uint64_t> byLeaving_, byArriving_;
};

}  // namespace

bool IsValidTriangle(const CQvIndexedTriangle& triangle, std::size_t vertexCount)
{
    return IsValid(triangle, vertexCount);
}

bool WeldVertices(CQvModel* model)
{
    if (!model)
        return false;
    TQvPointList& vertices = model->Vertices;
    const std::size_t count = vertices.size();
    // The merged index of every vertex. In a plain soup vertex i is corner i
    // and nothing else, so the index goes straight into that corner.
    const bool soup = IsPlainSoup(*model);
    std::vector<std::int32_t> map;
    if (!soup) {
        ReserveInHugePages(map, count);
        map.resize(count);
    }
    auto renumber = [&](std::size_t i, std::uint32_t merged) {
        if (soup)
            model->Triangles[i / 3].Vertex[i % 3] = static_cast<std::int32_t>(merged);
        else
            map[i] = static_cast<std::int32_t>(merged);
    };
    {
        // Merged vertex k is written over vertices[k]: k never exceeds the
        // vertex being read, so nothing unread is overwritten (the vertices
        // hashed ahead lie further on still).
        WeldTable table(vertices, count);
        // The slots are random accesses into a table larger than the cache:
        // each vertex's key and hash are made kAhead vertices before it is
        // probed, and its slot fetched then.
        constexpr std::size_t kAhead = 16;
        struct Pending {
            VertexBits key;
            std::uint64_t hash;
        };
        Pending ahead[kAhead];
        auto prepare = [&](std::size_t i) {
            Pending& next = ahead[i % kAhead];
            next.key = BitsOf(vertices[i]);
            next.hash = Hash(next.key);
            table.Prefetch(next.hash);
        };
        for (std::size_t i = 0; i < std::min(count, kAhead); ++i)
            prepare(i);
        std::size_t merged = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Pending current = ahead[i % kAhead];
            if (i + kAhead < count)
                prepare(i + kAhead);
            std::uint32_t found;
            std::uint32_t* slot = table.Find(current.key, current.hash, found);
            if (found == kEmptySlot) {
                found = static_cast<std::uint32_t>(merged);
                vertices[merged++] = vertices[i];
                *slot = found;
                table.Added(merged);
            }
            renumber(i, found);
        }
        vertices.resize(merged);
    }
    // Every index within the old list is renumbered, also those of a
    // triangle with a -1 index, so no index is left pointing into the old numbering.
    if (!soup)
        for (CQvIndexedTriangle& triangle : model->Triangles)
            for (std::int32_t& v : triangle.Vertex)
                if (v >= 0 && static_cast<std::size_t>(v) < count)
                    v = map[v];
    // The map goes before the shorter vertex list is made, so that the two
    // are never held together.
    map = {};
    vertices.shrink_to_fit();
    return true;
}

bool BuildHalfEdgeTwins(CQvModel* model)
{
    if (!model)
        return false;
    model->EdgePairing = {};  // a stale table's memory is given back before the new one is built
    Incidence incidence = BuildIncidence(*model);
    std::vector<EdgePairingEntry> table;
    ReserveInHugePages(table, 3 * model->Triangles.size());
    table.resize(3 * model->Triangles.size());
    VertexPairing pairing(*model, table);
    for (std::size_t v = 0; v + 1 < incidence.offsets.size(); ++v) {
        std::uint32_t begin = incidence.offsets[v];
        pairing.Pair(incidence.corners.data() + begin, incidence.offsets[v + 1] - begin);
    }
    model->EdgePairing.swap(table);
    return true;
}

bool BuildMeshTopology(CQvModel* model)
{
    if (!model)
        return false;
    if (model->EdgePairing.size() == 3 * model->Triangles.size())
        return true;
    try {
        if (WeldVertices(model) && BuildHalfEdgeTwins(model))
            return true;
    } catch (const std::bad_alloc&) {
    }
    model->EdgePairing.clear();
    return false;
}
