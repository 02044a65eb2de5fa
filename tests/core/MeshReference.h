// The welding and edge pairing written the plain way, step by step as the
// algorithms are defined: an ordered set for the weld, per-vertex triangle
// lists in decreasing index and a scan of each list for partners. The tests
// and the mesh benchmark compare the fast versions in core/ against these.
#pragma once

#include "core/QvModel.h"

#include <set>
#include <vector>

namespace reference {

// The index is carried along but not compared, so two keys with equal coordinates count as the
// same point whatever their numbers.
struct WeldKey {
    float x, y, z;
    std::int32_t index;
};

// z, then y, then x, each by exact float comparison (+0 and -0 are one coordinate).
struct WeldKeyLess {
    bool operator()(const WeldKey& a, const WeldKey& b) const
    {
        if (a.z != b.z)
            return a.z < b.z;
        if (a.y != b.y)
            return a.y < b.y;
        return a.x < b.x;
    }
};

inline void WeldVertices(CQvModel& model)
{
    std::set<WeldKey, WeldKeyLess> points;
    std::vector<std::int32_t> map(model.Vertices.size());
    for (std::size_t i = 0; i < model.Vertices.size(); ++i) {
        const TQvVector3f& v = model.Vertices[i];
        // The size before the insertion is the next free number. If the point is already present,
        // insert returns the existing entry, so the points A, B, A get 0, 1, 0.
        auto [it, inserted] = points.insert({v.x, v.y, v.z, static_cast<std::int32_t>(points.size())});
        map[i] = it->index;
    }
    // Triangles holding a -1 are skipped, since -1 cannot index the map.
    for (CQvIndexedTriangle& triangle : model.Triangles)
        if (triangle.Vertex[0] != -1 && triangle.Vertex[1] != -1 && triangle.Vertex[2] != -1)
            for (std::int32_t& v : triangle.Vertex)
                v = map[v];
    // The set runs in coordinate order, not in order of first occurrence, so each point is written
    // to the place its number names.
    model.Vertices.assign(points.size(), TQvVector3f());
    for (const WeldKey& key : points)
        model.Vertices[key.index] = {key.x, key.y, key.z};
}

// Corner k = 3 * t + c has one edge leaving to the next corner and one arriving from the previous
// one. Each entry names the corner at the same vertex in the triangle across that edge. In an
// entry, -1 means no partner, and -2 marks a contested edge while its vertex is being processed.
inline void BuildHalfEdgeTwins(CQvModel& model)
{
    const auto& triangles = model.Triangles;
    // Three different indices also ensure that a triangle enters a vertex's list once and that
    // cornerAt has a single answer.
    auto valid = [&](const CQvIndexedTriangle& t) {
        const std::int32_t* v = t.Vertex;
        return v[0] != -1 && v[1] != -1 && v[2] != -1 && v[0] != v[1] && v[1] != v[2] && v[0] != v[2];
    };
    std::vector<std::vector<std::int32_t>> lists(model.Vertices.size());
    // Counting down puts the highest triangle first in each list. This order decides which claims
    // are seen first when an edge has several.
    for (std::size_t t = triangles.size(); t-- > 0;)
        if (valid(triangles[t]))
            for (std::int32_t v : triangles[t].Vertex)
                lists[v].push_back(static_cast<std::int32_t>(t));
    std::vector<EdgePairingEntry> table(3 * triangles.size());
    // Ends only if v is a vertex of t, which holds for triangles taken from the list of v.
    auto cornerAt = [&](std::int32_t t, std::int32_t v) {
        int c = 0;
        while (triangles[t].Vertex[c] != v)
            ++c;
        return c;
    };
    for (std::size_t v = 0; v < lists.size(); ++v) {
        const std::vector<std::int32_t>& list = lists[v];
        bool conflict = false;
        for (std::size_t p = 0; p < list.size(); ++p) {
            const std::int32_t t = list[p];
            const int c = cornerAt(t, static_cast<std::int32_t>(v));
            const std::int32_t k = 3 * t + c;
            for (std::size_t q = p + 1; q < list.size(); ++q) {
                // A side marked -2 counts as settled too, so a corner stops looking once both
                // sides are paired or contested.
                if (table[k].acrossLeaving != -1 && table[k].acrossArriving != -1)
                    break;
                const std::int32_t t2 = list[q];
                const int c2 = cornerAt(t2, static_cast<std::int32_t>(v));
                const std::int32_t k2 = 3 * t2 + c2;
                // The edge arriving at k starts where the edge leaving k2 ends, so both triangles
                // share it and run along it in opposite directions.
                if (triangles[t].Vertex[(c + 2) % 3] == triangles[t2].Vertex[(c2 + 1) % 3]) {
                    if (table[k].acrossArriving == -1 && table[k2].acrossLeaving == -1) {
                        table[k].acrossArriving = k2;
                        table[k2].acrossLeaving = k;
                    } else {
                        // One of the two sides is already taken, so the earlier partners lose
                        // their links as well. Writing -2 instead of -1 keeps a later triangle in
                        // this list from pairing with them.
                        conflict = true;
                        if (table[k].acrossArriving >= 0)
                            table[table[k].acrossArriving].acrossLeaving = -2;
                        if (table[k2].acrossLeaving >= 0)
                            table[table[k2].acrossLeaving].acrossArriving = -2;
                        table[k].acrossArriving = -2;
                        table[k2].acrossLeaving = -2;
                    }
                }
                if (triangles[t].Vertex[(c + 1) % 3] == triangles[t2].Vertex[(c2 + 2) % 3]) {
                    if (table[k].acrossLeaving == -1 && table[k2].acrossArriving == -1) {
                        table[k].acrossLeaving = k2;
                        table[k2].acrossArriving = k;
                    } else {
                        conflict = true;
                        if (table[k].acrossLeaving >= 0)
                            table[table[k].acrossLeaving].acrossArriving = -2;
                        if (table[k2].acrossArriving >= 0)
                            table[table[k2].acrossArriving].acrossLeaving = -2;
                        table[k].acrossLeaving = -2;
                        table[k2].acrossArriving = -2;
                    }
                }
            }
        }
        // Links join corners of the same vertex, so this list reaches every -2 set in this pass,
        // and none is left in the finished table.
        if (conflict)
            for (std::int32_t t : list) {
                EdgePairingEntry& e = table[3 * t + cornerAt(t, static_cast<std::int32_t>(v))];
                if (e.acrossLeaving == -2)
                    e.acrossLeaving = -1;
                if (e.acrossArriving == -2)
                    e.acrossArriving = -1;
            }
    }
    model.EdgePairing = std::move(table);
}

}  // namespace reference
