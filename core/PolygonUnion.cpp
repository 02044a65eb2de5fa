#include "core/PolygonUnion.h"

#include "core/Geometry.h"
#include "core/SweepLine.h"

#include <algorithm>
#include <cmath>
#include <new>

THeVertex* HalfEdgeArrays::NewVertex(float x, float y)
{
    THeVertex& v = vertices.emplace_back();
    v.x = x;
    v.y = y;
    v.index = std::uint32_t(vertices.size() - 1);
    return &v;
}

THeEdge* HalfEdgeArrays::NewEdge()
{
    THeEdge& e = edges.emplace_back();
    e.index = std::uint32_t(edges.size() - 1);
    return &e;
}

THeFace* HalfEdgeArrays::NewInputFace(bool filled, THeFace* parent)
{
    THeFace& f = inputFaces.emplace_back();
    f.id = std::uint32_t(inputFaces.size() - 1);
    f.filled = filled;
    f.parent = parent;
    return &f;
}

THeHalfEdge* HalfEdgeArrays::NewHalfEdge(THeVertex* origin, THeEdge* edge, HeLabels labels,
                                         THeHalfEdge* twin)
{
    THeHalfEdge& h = halfEdges.emplace_back();
    h.origin = origin;
    h.edge = edge;
    h.labels = std::move(labels);
    if (twin) {
        h.twin = twin;
        twin->twin = &h;
    }
    if (!origin->incident)
        origin->incident = &h;
    if (!edge->first)
        edge->first = &h;
    return &h;
}

namespace {

enum class RingKind { Outer, Hole };

// The unbounded cycle Z and every cycle of the subdivision; owns them.
using CycleArray = HeArena<TBoundaryCycle>;

bool HasFilledFace(const HeLabels& labels)
{
    return std::any_of(labels.begin(), labels.end(), [](const THeFace* f) { return f->filled; });
}

bool SamePoint(const Point2f& a, const Point2f& b)
{
    return a.x == b.x && a.y == b.y;
}

// A two-half-edge chain from p to q: h (labelled left) and its twin t.
THeHalfEdge* AddSegment(const Point2f& p, const Point2f& q, THeFace* left, THeFace* right,
                        HalfEdgeArrays& arrays)
{
    THeVertex* vp = arrays.NewVertex(p.x, p.y);
    THeVertex* vq = arrays.NewVertex(q.x, q.y);
    THeEdge* e = arrays.NewEdge();
    THeHalfEdge* h = arrays.NewHalfEdge(vp, e, {left}, nullptr);
    THeHalfEdge* t = arrays.NewHalfEdge(vq, e, {right}, h);
    h->next = h->previous = t;
    t->next = t->previous = h;
    return h;
}

// Appends a segment from the chain's end to the point; gives the chain's new
// last forward half-edge. The point differs from the end (callers skip
// repeated points).
THeHalfEdge* ExtendHalfEdgeChain(const Point2f& point, THeHalfEdge* l, HalfEdgeArrays& arrays)
{
    THeVertex* w = l->twin->origin;
    THeVertex* v = arrays.NewVertex(point.x, point.y);
    THeEdge* e = arrays.NewEdge();
    THeHalfEdge* r = arrays.NewHalfEdge(w, e, l->labels, nullptr);
    THeHalfEdge* s = arrays.NewHalfEdge(v, e, l->twin->labels, r);
    r->next = s;
    r->previous = l;
    l->next = r;
    s->previous = r;
    s->next = l->twin;
    l->twin->previous = s;
    return r;
}

// Loads one ring: forward half-edges carry the left face, backward ones the
// right face. False for fewer than three points or all points equal.
bool AddRing(const Ring& ring, RingKind kind, THeFace* left, THeFace* right, HalfEdgeArrays& arrays,
             bool record)
{
    if (ring.size() < 3)
        return false;
    THeHalfEdge* f = nullptr;
    THeHalfEdge* l = nullptr;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        if (SamePoint(ring[i], ring[i + 1]))
            continue;
        if (!f)
            f = l = AddSegment(ring[i], ring[i + 1], left, right, arrays);
        else
            l = ExtendHalfEdgeChain(ring[i + 1], l, arrays);
    }
    if (!f)
        return false;
    if (!SamePoint(ring.back(), ring.front()))
        l = ExtendHalfEdgeChain(ring.front(), l, arrays);
    f->twin->next = l->twin;
    l->twin->previous = f->twin;
    f->previous = l;
    l->next = f;
    l->twin->origin = f->origin;
    if (record && kind == RingKind::Outer) {
        left->outer = f;
        right->inner.push_back(f->twin);
    } else if (record) {
        left->inner.push_back(f);
        right->outer = f->twin;
    }
    return true;
}

bool AddPolygonWithHoles(const PolygonWithHoles& polygon, HalfEdgeArrays& arrays)
{
    THeFace* p = arrays.NewInputFace(true, nullptr);
    THeFace* o = arrays.NewInputFace(false, p);
    // An empty outer ring stands for the whole plane outside the holes.
    if (!polygon.Outer.empty() && !AddRing(polygon.Outer, RingKind::Outer, p, o, arrays, true))
        return false;
    for (const Ring& hole : polygon.Holes) {
        THeFace* h = arrays.NewInputFace(false, p);
        if (!AddRing(hole, RingKind::Hole, p, h, arrays, true))
            return false;
    }
    return true;
}

void ClearArrays(HalfEdgeArrays& arrays)
{
    arrays = HalfEdgeArrays();
}

// Leftmost, then lowest origin; at a point the cycle passes twice, the
// half-edge pointing more upwards.
bool IsMoreLeft(const THeHalfEdge* a, const THeHalfEdge* b)
{
    const THeVertex* va = a->origin;
    const THeVertex* vb = b->origin;
    if (va->x != vb->x)
        return va->x < vb->x;
    if (va->y != vb->y)
        return va->y < vb->y;
    auto upward = [](const THeHalfEdge* h) {
        float dx = h->twin->origin->x - h->origin->x;
        float dy = h->twin->origin->y - h->origin->y;
        double length = std::sqrt(double(dx * dx + dy * dy));
        return length == 0 ? dy * 8388608.0f : float(dy / length);
    };
    return upward(a) > upward(b);
}

// Drops label pairs of a face and its own parent.
void RemoveCancellingLabels(THeHalfEdge* h)
{
    HeLabels& labels = h->labels;
    size_t i = 0;
    while (i < labels.size()) {
        size_t m = i + 1;
        while (m < labels.size() && labels[m]->parent != labels[i] &&
               labels[i]->parent != labels[m])
            ++m;
        if (m < labels.size()) {
            labels.erase(labels.begin() + m);
            labels.erase(labels.begin() + i);
        } else {
            ++i;
        }
    }
}

// A filled input face covering the face left of h, read from h's labels
// once cancelling pairs are dropped, then from the labels of h's origin
// (they hold filled faces only); null when neither holds one.
THeFace* CoveringLabel(THeHalfEdge* h)
{
    RemoveCancellingLabels(h);
    for (THeFace* label : h->labels)
        if (label->filled)
            return label;
    return h->origin->labels.empty() ? nullptr : h->origin->labels.front();
}

// One cycle per closed walk of live half-edges, its first half-edge leaving
// the leftmost vertex, with the covering label found on the way. False when
// a walk breaks or exceeds the half-edge count.
bool BuildBoundaryCycles(HeArena<THeHalfEdge>& halfEdges, CycleArray& cycles)
{
    cycles.clear();
    for (THeHalfEdge& start : halfEdges) {
        if (start.dead || start.cycle)
            continue;
        TBoundaryCycle& cycle = cycles.emplace_back();
        THeHalfEdge* kept = &start;
        THeHalfEdge* e = &start;
        size_t steps = 0;
        do {
            if (!e || e->dead || ++steps > halfEdges.size())
                return false;
            e->cycle = &cycle;
            if (IsMoreLeft(e, kept))
                kept = e;
            if (!cycle.cover)
                cycle.cover = CoveringLabel(e);
            e = e->next;
        } while (e != &start);
        cycle.first = kept;
    }
    return true;
}

// The live half-edge a dead one was merged into, following merges of merges.
const THeHalfEdge* LiveSurvivor(const THeHalfEdge* h, size_t bound)
{
    while (h && h->dead && bound-- > 0)
        h = h->survivor;
    return h && !h->dead ? h : nullptr;
}

// Sorts the cycles into outer ones (counter-clockwise at their leftmost
// vertex) and holes, each hole hung below the cycle just left of its
// leftmost vertex, or below the unbounded cycle Z (the first outer cycle).
bool ConnectHolesToBoundaries(CycleArray& cycles, std::vector<TBoundaryCycle*>& outer, size_t bound)
{
    size_t count = cycles.size();
    TBoundaryCycle* z = &cycles.emplace_back();
    outer.assign(1, z);
    auto it = cycles.begin();
    for (size_t i = 0; i < count; ++i, ++it) {
        TBoundaryCycle* c = &*it;
        if (!c->first->previous)
            return false;
        const THeVertex* v = c->first->origin;
        const THeVertex* p = c->first->previous->origin;
        const THeVertex* n = c->first->next->origin;
        float turn = (n->y - v->y) * (v->x - p->x) - (v->y - p->y) * (n->x - v->x);
        if (turn >= 0) {
            outer.push_back(c);
            continue;
        }
        TBoundaryCycle* around = z;
        if (v->left) {
            const THeHalfEdge* w = LiveSurvivor(v->left, bound);
            if (!w || !w->cycle)
                return false;
            around = w->cycle;
        }
        around->holes.push_back(c);
        c->parent = around;
    }
    return true;
}

// Calls visit for the cycle and its hole tree in depth-first pre-order,
// iteratively (hole trees chain through neighbours and can be deep).
template <typename Visit>
bool WalkHoleTree(TBoundaryCycle* root, size_t& visited, size_t bound, Visit visit)
{
    // Most cycles have no holes: no stack for them.
    if (root->holes.empty())
        return ++visited <= bound && visit(root);
    std::vector<TBoundaryCycle*> stack{root};
    while (!stack.empty()) {
        TBoundaryCycle* c = stack.back();
        stack.pop_back();
        if (++visited > bound || !visit(c))
            return false;
        stack.insert(stack.end(), c->holes.rbegin(), c->holes.rend());
    }
    return true;
}

// Gives the face the cycle and its holes as boundaries, and one covering
// label when any of them found one.
bool AssignFaceToCycle(TBoundaryCycle* root, THeFace* face, size_t& visited, size_t cycleCount)
{
    THeFace* cover = nullptr;
    bool ok = WalkHoleTree(root, visited, cycleCount, [&](TBoundaryCycle* c) {
        if (c->parent)
            face->inner.push_back(c->first);
        else
            face->outer = c->first;
        if (!cover)
            cover = c->cover;
        return true;
    });
    if (cover)
        face->labels.push_back(cover);
    return ok;
}

bool AssignResultFaces(HalfEdgeArrays& arrays, CycleArray& cycles)
{
    size_t bound = arrays.halfEdges.size();
    std::vector<TBoundaryCycle*> outer;
    if (!BuildBoundaryCycles(arrays.halfEdges, cycles) ||
        !ConnectHolesToBoundaries(cycles, outer, bound))
        return false;
    size_t visited = 0;
    for (TBoundaryCycle* c : outer) {
        THeFace* face = &arrays.resultFaces.emplace_back();
        face->id = std::uint32_t(arrays.resultFaces.size() - 1);
        face->filled = true;
        if (!AssignFaceToCycle(c, face, visited, cycles.size()))
            return false;
    }
    // A cycle no outer cycle reaches sits in a loop of parents: the
    // subdivision is inconsistent.
    return visited == cycles.size();
}

// The origins around the cycle; false when the walk breaks or exceeds bound steps.
bool CycleToRing(THeHalfEdge* first, size_t bound, Ring& ring)
{
    THeHalfEdge* e = first;
    do {
        if (!e || bound-- == 0)
            return false;
        ring.push_back({e->origin->x, e->origin->y});
        e = e->next;
    } while (e != first);
    return true;
}

// The rings of a result face; keep is false when the polygon is to be
// dropped: no ring left, or a bounded face whose outer ring is not
// counter-clockwise (it has no area of its own, and an empty outer ring
// would stand for the whole plane). False when a cycle walk breaks.
bool CycleToPolygon(const THeFace& face, size_t bound, PolygonWithHoles& polygon, bool& keep)
{
    keep = false;
    if (face.outer) {
        if (!CycleToRing(face.outer, bound, polygon.Outer))
            return false;
        if (!(RingSignedArea(polygon.Outer) > 0))
            return true;
    }
    for (THeHalfEdge* inner : face.inner) {
        Ring hole;
        if (!CycleToRing(inner, bound, hole))
            return false;
        if (RingSignedArea(hole) < 0)
            polygon.Holes.push_back(std::move(hole));
    }
    keep = !polygon.Outer.empty() || !polygon.Holes.empty();
    return true;
}

template <typename Build>
bool RunUnionPass(Build build, std::vector<PolygonWithHoles>& out)
{
    out.clear();
    bool ok = false;
    try {
        HalfEdgeArrays arrays;
        ok = build(arrays) && ComputeOverlayFaces(arrays) && ExtractPolygons(arrays, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        out.clear();
    return ok;
}

}  // namespace

bool BuildFromPolygonsWithHoles(const std::vector<PolygonWithHoles>& input, HalfEdgeArrays& arrays)
{
    ClearArrays(arrays);
    for (const PolygonWithHoles& polygon : input) {
        if (!AddPolygonWithHoles(polygon, arrays)) {
            ClearArrays(arrays);
            return false;
        }
    }
    return true;
}

bool BuildFromRings(const std::vector<Ring>& rings, HalfEdgeArrays& arrays)
{
    ClearArrays(arrays);
    THeFace* filled = arrays.NewInputFace(true, nullptr);
    THeFace* unfilled = arrays.NewInputFace(false, filled);
    for (const Ring& ring : rings) {
        if (!AddRing(ring, RingKind::Hole, filled, unfilled, arrays, false)) {
            ClearArrays(arrays);
            return false;
        }
    }
    return true;
}

bool ComputeOverlayFaces(HalfEdgeArrays& arrays)
{
    if (!FindIntersections(arrays))
        return false;
    CycleArray cycles;
    if (!AssignResultFaces(arrays, cycles)) {
        arrays.resultFaces.clear();
        return false;
    }
    return true;
}

bool ExtractPolygons(const HalfEdgeArrays& arrays, std::vector<PolygonWithHoles>& out)
{
    out.clear();
    for (const THeFace& face : arrays.resultFaces) {
        if (HasFilledFace(face.labels))
            continue;
        PolygonWithHoles polygon;
        bool keep = false;
        if (!CycleToPolygon(face, arrays.halfEdges.size(), polygon, keep))
            return false;
        if (keep)
            out.push_back(std::move(polygon));
    }
    return true;
}

bool UnionPolygonsWithHoles(const std::vector<PolygonWithHoles>& input,
                            std::vector<PolygonWithHoles>& out)
{
    return RunUnionPass(
        [&](HalfEdgeArrays& arrays) { return BuildFromPolygonsWithHoles(input, arrays); }, out);
}

bool UnionRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out)
{
    return RunUnionPass([&](HalfEdgeArrays& arrays) { return BuildFromRings(rings, arrays); }, out);
}

bool MergePolygons(const std::vector<PolygonWithHoles>& input, std::vector<PolygonWithHoles>& out)
{
    out.clear();
    if (input.empty())
        return true;
    std::vector<PolygonWithHoles> complement;
    return UnionPolygonsWithHoles(input, complement) && UnionPolygonsWithHoles(complement, out);
}

bool MergeRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out)
{
    out.clear();
    if (rings.empty())
        return true;
    std::vector<PolygonWithHoles> complement;
    return UnionRings(rings, complement) && UnionPolygonsWithHoles(complement, out);
}
