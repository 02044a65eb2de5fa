#include "core/SweepLine.h"

#include "core/SweepEventQueue.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <set>

namespace {

// Exclusive bound of the horizontal gap g below which a point lies on an edge.
constexpr double kOnEdgeGap = 1.8e-4;
// Status keys live strictly inside (-kKeyLimit, kKeyLimit).
constexpr double kKeyLimit = 1e8;
// Below this gap per new edge, the whole status is renumbered first.
constexpr double kMinKeyGap = 1e-5;

// The unswept part of a status edge: from the lower end (the origin of its
// first half-edge) up to the upper end point or the last split point.
struct Span {
    float x0, y0, x1, y1;
};

Span SpanOf(const THeEdge* e)
{
    const THeVertex* hi = e->first->twin->origin;
    return {e->lowerX, e->lowerY, hi->x, hi->y};
}

// Horizontal distance from p to the span's line, narrowed to float before
// the subtraction.
float HorizontalGap(const Span& s, float px, float py)
{
    double x = (double(py) - s.y0) * (double(s.x1) - s.x0) / (double(s.y1) - s.y0) + s.x0;
    return float(x) - px;
}

bool WithinTolerance(float g)
{
    return g > -kOnEdgeGap && g < kOnEdgeGap;
}

bool ContainsPoint(const THeEdge* e, float px, float py)
{
    Span s = SpanOf(e);
    if (px < std::min(s.x0, s.x1) || px > std::max(s.x0, s.x1))
        return false;
    return s.y1 == s.y0 || WithinTolerance(HorizontalGap(s, px, py));
}

enum class Side { Left, Taken, Right };

// Where an edge of the status lies relative to an event point that has no
// edge ending or passing there by list.
Side SideOfPoint(const THeEdge* e, float px, float py)
{
    Span s = SpanOf(e);
    if (s.x0 > px && s.x1 > px)
        return Side::Right;
    if (s.x0 < px && s.x1 < px)
        return Side::Left;
    if (s.y1 == s.y0)
        return Side::Taken;
    float g = HorizontalGap(s, px, py);
    if (WithinTolerance(g))
        return Side::Taken;
    return g > 0 ? Side::Right : Side::Left;
}

struct PointProbe {
    float x, y;
};

// The status: edges crossing the sweep line, left to right by key. Keys are
// handed out between the neighbours' keys when an edge enters, so ordering
// never intersects an edge with the sweep line. Invariant: the key order is
// the geometric left-to-right order at the sweep line, so the edges left of
// any point on the line form a prefix (what the descent by PointProbe uses).
struct StatusOrder {
    using is_transparent = void;
    bool operator()(const THeEdge* a, const THeEdge* b) const { return a->key < b->key; }
    bool operator()(const THeEdge* e, const PointProbe& p) const
    {
        return SideOfPoint(e, p.x, p.y) == Side::Left;
    }
    bool operator()(const PointProbe& p, const THeEdge* e) const
    {
        return SideOfPoint(e, p.x, p.y) != Side::Left;
    }
};

// The status, and where each edge stands in it, so that finding or taking
// out an edge needs no search and a new edge goes in next to its neighbour.
// The nodes come from a pool that the sweep's many inserts and erases reuse.
class Status {
public:
    using Set = std::pmr::set<THeEdge*, StatusOrder>;
    using Iterator = Set::iterator;

    Status(std::pmr::memory_resource* pool, size_t edgeCount) : set_(pool), at_(edgeCount, set_.end()) {}

    Iterator begin() { return set_.begin(); }
    Iterator end() { return set_.end(); }
    size_t size() const { return set_.size(); }
    Iterator LowerBound(const PointProbe& p) { return set_.lower_bound(p); }

    // Where e stands; end() when it is not in the status.
    Iterator Find(const THeEdge* e) const { return at_[e->index]; }
    void Erase(const THeEdge* e)
    {
        Iterator& at = at_[e->index];
        if (at != set_.end()) {
            set_.erase(at);
            at = set_.end();
        }
    }
    // Inserts e, whose key orders just before `before`; false when an edge
    // with the same key is there (e is then not inserted).
    bool InsertBefore(Iterator& before, THeEdge* e)
    {
        Iterator at = set_.insert(before, e);
        if (*at != e)
            return false;
        at_[e->index] = before = at;
        return true;
    }

private:
    Set set_;
    std::vector<Iterator> at_;  // by edge index
};

template <typename T>
bool Contains(const HeSmallList<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
void AddUnique(HeSmallList<T>& list, const T& value)
{
    if (!Contains(list, value))
        list.push_back(value);
}

// Splits e at the point: its first half-edge keeps the piece below, the new
// half-edge after it runs from the new vertex up. No edge record is made.
void SplitEdgeAtNewVertex(THeEdge* e, float x, float y, HalfEdgeArrays& arrays)
{
    THeVertex* v = arrays.NewVertex(x, y);
    THeHalfEdge* h = e->first;
    THeHalfEdge* t = h->twin;
    THeHalfEdge* b = arrays.NewHalfEdge(v, e, h->labels, t);
    THeHalfEdge* a = arrays.NewHalfEdge(v, e, t->labels, h);
    b->next = h->next;
    if (h->next)
        h->next->previous = b;
    h->next = b;
    b->previous = h;
    a->next = t->next;
    if (t->next)
        t->next->previous = a;
    t->next = a;
    a->previous = t;
}

// The half-edge of e leaving the event upwards; edges passing through are
// split there first.
THeHalfEdge* TakeEdgeAtEvent(THeEdge* e, const TEventPoint& p, HalfEdgeArrays& arrays)
{
    if (Contains(p.L, e))
        return e->first;
    SplitEdgeAtNewVertex(e, p.x, p.y, arrays);
    return e->first->next;
}

bool IsTakenByList(THeEdge* e, const TEventPoint& p)
{
    return Contains(p.L, e) || Contains(p.C, e);
}

// Walk from a status edge that ends or passes at p outwards in both
// directions; the first edges not at p are the neighbours.
bool WalkFromProbe(TEventPoint& p, Status& status, std::vector<THeHalfEdge*>& up, THeEdge*& sl,
                   THeEdge*& sr, HalfEdgeArrays& arrays)
{
    THeEdge* probe = p.C.empty() ? p.L.front() : p.C.front();
    auto probeIt = status.Find(probe);
    if (probeIt == status.end())
        return false;
    // Takes e at p when it ends or passes there; otherwise e is the neighbour.
    auto takeOrStop = [&](THeEdge* e, THeEdge*& neighbour) {
        bool listed = IsTakenByList(e, p);
        if (!listed && !ContainsPoint(e, p.x, p.y)) {
            neighbour = e;
            return false;
        }
        if (!listed)
            p.C.push_back(e);
        up.push_back(TakeEdgeAtEvent(e, p, arrays));
        return true;
    };
    for (auto it = probeIt;; --it)
        if (!takeOrStop(*it, sl) || it == status.begin())
            break;
    std::reverse(up.begin(), up.end());
    for (auto it = std::next(probeIt); it != status.end(); ++it)
        if (!takeOrStop(*it, sr))
            break;
    return true;
}

// No edge ends or passes at p by list: descend to the first status edge not
// left of p, then take the edges on p up to the first one right of it.
void WalkFromPoint(TEventPoint& p, Status& status, std::vector<THeHalfEdge*>& up, THeEdge*& sl,
                   THeEdge*& sr, HalfEdgeArrays& arrays)
{
    auto it = status.LowerBound(PointProbe{p.x, p.y});
    if (it != status.begin())
        sl = *std::prev(it);
    for (; it != status.end(); ++it) {
        THeEdge* e = *it;
        Side side = SideOfPoint(e, p.x, p.y);
        if (side == Side::Right) {
            sr = e;
            break;
        }
        if (side == Side::Left) {
            sl = e;
            continue;
        }
        p.C.push_back(e);
        up.push_back(TakeEdgeAtEvent(e, p, arrays));
    }
}

// The upward half-edges at p from left to right, and p's status neighbours.
// False when the status misses an edge listed at p.
bool RemoveEventEdgesFromStatus(TEventPoint& p, Status& status, std::vector<THeHalfEdge*>& up,
                                THeEdge*& sl, THeEdge*& sr, HalfEdgeArrays& arrays)
{
    up.clear();
    sl = sr = nullptr;
    if (p.C.empty() && p.L.empty()) {
        WalkFromPoint(p, status, up, sl, sr, arrays);
        return true;
    }
    if (!WalkFromProbe(p, status, up, sl, sr, arrays))
        return false;
    // Every listed edge gives one upward half-edge; one the walk did not
    // reach would re-enter the status unsplit.
    return up.size() == p.L.size() + p.C.size();
}

void SetDownwardDirection(THeEdge* e, const TEventPoint& p)
{
    double dx = double(e->lowerX - p.x);
    double dy = double(e->lowerY - p.y);
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        e->downX = dx * 8388608.0;
        e->downY = dy * 8388608.0;
    } else {
        e->downX = dx / length;
        e->downY = dy / length;
    }
}

// Left to right by the x of the downward direction, equal ones in list order.
// The lists are short: an insertion sort, which is stable and allocates
// nothing (std::stable_sort asks for a buffer at every call).
void SortByDownwardX(std::vector<THeEdge*>& edges)
{
    for (size_t i = 1; i < edges.size(); ++i) {
        THeEdge* e = edges[i];
        size_t j = i;
        for (; j > 0 && e->downX < edges[j - 1]->downX; --j)
            edges[j] = edges[j - 1];
        edges[j] = e;
    }
}

void RenumberStatus(Status& status)
{
    double step = 2 * kKeyLimit / double(status.size() + 1);
    double i = 1;
    for (THeEdge* e : status)
        e->key = (i++) * step - kKeyLimit;
}

// Lists rebuilt at every event, kept between events to save allocations.
struct EventScratch {
    explicit EventScratch(size_t faceCount)
        : inReached(faceCount), crossed(faceCount), around(faceCount)
    {
    }
    std::vector<THeHalfEdge*> up;    // upward half-edges at the event, left to right
    std::vector<THeHalfEdge*> down;  // downward half-edges, right to left
    std::vector<THeEdge*> entering;  // edges entering the status below the event
    HeLabels reached;                // labels reaching the event vertex
    FaceSet inReached;
    FaceSet crossed;
    FaceSet around;
};

// Gives the edges leaving p downwards keys between sl and sr, in the order
// of their directions, and inserts them; the down list runs right to left.
bool InsertEdgesIntoStatus(const TEventPoint& p, Status& status, EventScratch& scratch,
                           const THeEdge* sl, const THeEdge* sr, THeEdge*& leftmost,
                           THeEdge*& rightmost)
{
    std::vector<THeHalfEdge*>& down = scratch.down;
    std::vector<THeEdge*>& added = scratch.entering;
    down.clear();
    leftmost = rightmost = nullptr;
    added.assign(p.U.begin(), p.U.end());
    added.insert(added.end(), p.C.begin(), p.C.end());
    if (added.empty())
        return true;
    for (THeEdge* e : added)
        SetDownwardDirection(e, p);
    SortByDownwardX(added);
    leftmost = added.front();
    rightmost = added.back();
    auto gap = [&](double& low) {
        low = sl ? sl->key : -kKeyLimit;
        double high = sr ? sr->key : kKeyLimit;
        return (high - low) / double(added.size() + 1);
    };
    double low = 0;
    double d = gap(low);
    if (d < kMinKeyGap) {
        RenumberStatus(status);
        d = gap(low);
    }
    for (size_t i = 0; i < added.size(); ++i)
        added[i]->key = low + double(i + 1) * d;
    Status::Iterator next = sr ? status.Find(sr) : status.end();
    for (size_t i = added.size(); i-- > 0;) {
        if (!status.InsertBefore(next, added[i]))
            return false;  // two keys collided: the edge would be lost
        down.push_back(added[i]->first->twin);
    }
    return true;
}

void MergeCoincident(THeHalfEdge* u, THeHalfEdge* r)
{
    u->twin->previous->next = r->twin;
    r->twin->previous = u->twin->previous;
    for (THeHalfEdge* dead : {u, u->twin}) {
        dead->next = dead->previous = nullptr;
        dead->dead = true;
    }
    u->survivor = r;
    u->twin->survivor = r->twin;
    for (THeFace* f : u->twin->labels)
        AddUnique(r->twin->labels, f);
    for (THeFace* f : u->labels)
        AddUnique(r->labels, f);
}

void LinkPair(THeHalfEdge* arriving, THeHalfEdge* leaving, THeVertex* v)
{
    arriving->next = leaving;
    leaving->previous = arriving;
    leaving->origin = v;
}

// Joins the fan around the event's one vertex: counter-clockwise, every
// arriving half-edge followed by the next leaving one; coincident upward
// edges are merged into the left one.
bool LinkHalfEdgesAtVertex(const std::vector<THeHalfEdge*>& up,
                           const std::vector<THeHalfEdge*>& down, THeVertex*& v)
{
    if (up.empty() && down.empty())
        return false;
    THeHalfEdge* seed = up.empty() ? down.front() : up.front();
    v = seed->origin;
    v->incident = seed;
    THeHalfEdge* r = up.empty() ? nullptr : up.front();
    for (size_t i = 1; i < up.size(); ++i) {
        THeHalfEdge* u = up[i];
        if (u->twin->origin == r->twin->origin) {
            if (!u->twin->previous)
                return false;
            MergeCoincident(u, r);
        } else {
            LinkPair(r->twin, u, v);
            r = u;
        }
    }
    for (size_t i = 1; i < down.size(); ++i)
        LinkPair(down[i - 1]->twin, down[i], v);
    if (r && !down.empty()) {
        LinkPair(down.back()->twin, up.front(), v);
        LinkPair(r->twin, down.front(), v);
    } else if (r) {
        LinkPair(r->twin, up.front(), v);
    } else {
        LinkPair(down.back()->twin, down.front(), v);
    }
    return true;
}

// Walks around a vertex are bounded by the number of half-edges, so a broken
// link ends in failure rather than a hang.
struct WalkBound {
    size_t left;
    bool Step() { return left-- > 0; }
};

void AddReached(EventScratch& s, THeFace* f)
{
    if (s.inReached.Insert(f))
        s.reached.push_back(f);
}

// Labels of the half-edges leaving h's origin (next of: twin's next) or
// arriving at h's end (next of: twin's previous), except those on the far
// side of a label already crossed.
template <bool Leaving>
bool CollectLabelsRound(THeHalfEdge* h, EventScratch& s, size_t bound)
{
    s.crossed.Clear();
    WalkBound walk{bound};
    THeHalfEdge* e = h;
    do {
        if (!e || !walk.Step())
            return false;
        for (THeFace* f : e->labels)
            if (!s.crossed.Has(f))
                AddReached(s, f);
        for (THeFace* f : e->twin->labels)
            s.crossed.Insert(f);
        e = Leaving ? e->twin->next : e->twin->previous;
    } while (e != h);
    return true;
}

bool CollectLabelsAroundVertexExcept(THeHalfEdge* h, EventScratch& s, size_t bound)
{
    return CollectLabelsRound<true>(h, s, bound);
}

bool CollectLabelsFromHalfEdge(THeHalfEdge* h, EventScratch& s, size_t bound)
{
    return CollectLabelsRound<false>(h, s, bound);
}

// Every label on the half-edges around v, on either side.
bool CollectLabelsAroundVertex(const THeVertex* v, FaceSet& around, size_t bound)
{
    around.Clear();
    WalkBound walk{bound};
    THeHalfEdge* e = v->incident;
    do {
        if (!e || !walk.Step())
            return false;
        for (THeFace* f : e->labels)
            around.Insert(f);
        for (THeFace* f : e->twin->labels)
            around.Insert(f);
        e = e->twin->next;
    } while (e != v->incident);
    return true;
}

// The input faces that contain v without being carried by its half-edges,
// read from the already swept ends of its two status neighbours.
bool LabelEventVertex(THeVertex* v, const THeEdge* sl, const THeEdge* sr, EventScratch& s,
                      size_t bound)
{
    v->labels.clear();
    if (!sl && !sr)
        return true;
    s.reached.clear();
    s.inReached.Clear();
    if (sl) {
        THeHalfEdge* down = sl->first->twin;
        for (THeFace* f : down->origin->labels)
            AddReached(s, f);
        if (!CollectLabelsAroundVertexExcept(down, s, bound))
            return false;
    }
    if (sr) {
        for (THeFace* f : sr->first->twin->origin->labels)
            AddReached(s, f);
        if (!CollectLabelsFromHalfEdge(sr->first, s, bound))
            return false;
    }
    if (s.reached.empty())
        return true;
    if (!CollectLabelsAroundVertex(v, s.around, bound))
        return false;
    // Only filled faces are kept: a vertex label is read only to learn
    // whether a face is covered, and the filled ones among them do not
    // depend on the others.
    for (THeFace* f : s.reached)
        if (f->filled && !s.around.Has(f))
            v->labels.push_back(f);
    return true;
}

// Queues the crossing of two status neighbours when it lies after p.
void FindNewEvent(THeEdge* e1, THeEdge* e2, const TEventPoint& p, SweepEventQueue& queue)
{
    if (!e1 || !e2)
        return;
    const Point2f p1{e1->lowerX, e1->lowerY};
    const Point2f p2{e2->lowerX, e2->lowerY};
    float a = e1->upperX - p1.x, c = e1->upperY - p1.y;
    float e = e2->upperX - p2.x, b = e2->upperY - p2.y;
    double den = double(a * b - e * c);
    if (den == 0)
        return;
    float dx = p2.x - p1.x, dy = p2.y - p1.y;
    double s = double(b * dx - e * dy) / den;
    double t = double(c * dx - a * dy) / den;
    if (s < 0 || s > 1 || t < 0 || t > 1)
        return;
    float x, y;
    if (b * b + e * e > a * a + c * c) {
        x = float(double(a) * s + p1.x);
        y = float(double(c) * s + p1.y);
    } else {
        x = float(double(e) * t + p2.x);
        y = float(double(b) * t + p2.y);
    }
    if (e1->upperX == p1.x)
        x = p1.x;
    if (e2->upperX == p2.x)
        x = p2.x;
    if (e1->upperY == p1.y)
        y = p1.y;
    if (e2->upperY == p2.y)
        y = p2.y;
    if (!(y < p.y || (y == p.y && x > p.x)))
        return;
    TEventPoint& found = queue.At(x, y);
    if (!(x == p1.x && y == p1.y))
        AddUnique(found.C, e1);
    if (!(x == p2.x && y == p2.y))
        AddUnique(found.C, e2);
}

bool HandleEventPoint(TEventPoint& p, Status& status, SweepEventQueue& queue, HalfEdgeArrays& arrays,
                      EventScratch& scratch)
{
    THeEdge *sl, *sr;
    if (!RemoveEventEdgesFromStatus(p, status, scratch.up, sl, sr, arrays))
        return false;
    for (THeEdge* e : p.L)
        status.Erase(e);
    for (THeEdge* e : p.C)
        status.Erase(e);
    THeEdge *leftmost, *rightmost;
    if (!InsertEdgesIntoStatus(p, status, scratch, sl, sr, leftmost, rightmost))
        return false;
    THeVertex* v = nullptr;
    if (!LinkHalfEdgesAtVertex(scratch.up, scratch.down, v))
        return false;
    v->left = sl ? sl->first->twin : nullptr;
    if (!LabelEventVertex(v, sl, sr, scratch, arrays.halfEdges.size()))
        return false;
    if (p.U.empty() && p.C.empty()) {
        FindNewEvent(sl, sr, p, queue);
    } else {
        FindNewEvent(sl, leftmost, p, queue);
        FindNewEvent(rightmost, sr, p, queue);
    }
    return true;
}

}  // namespace

bool FindIntersections(HalfEdgeArrays& arrays)
{
    SweepEventQueue queue(arrays.edges, arrays.vertices.size());
    std::pmr::unsynchronized_pool_resource pool;
    Status status(&pool, arrays.edges.size());
    EventScratch scratch(arrays.inputFaces.size());
    while (!queue.Empty())
        if (!HandleEventPoint(queue.Take(), status, queue, arrays, scratch))
            return false;
    return true;
}
