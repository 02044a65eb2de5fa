#include "core/SweepEventQueue.h"

#include <algorithm>
#include <bit>

namespace {

bool Before(float ax, float ay, float bx, float by)
{
    return ay > by || (ay == by && ax < bx);
}

bool Before(const TEventPoint& a, const TEventPoint& b)
{
    return Before(a.x, a.y, b.x, b.y);
}

// The heap's order: the event that comes first in event order at the front.
bool Later(const TEventPoint* a, const TEventPoint* b)
{
    return Before(*b, *a);
}

// A coordinate's bits with -0 folded onto +0, so that equal bits are equal floats.
std::uint32_t KeyBits(float f)
{
    const auto bits = std::bit_cast<std::uint32_t>(f);
    return bits << 1 == 0 ? 0 : bits;
}

std::uint64_t PointKey(float x, float y)
{
    return std::uint64_t(KeyBits(x)) << 32 | KeyBits(y);
}

std::size_t Slot(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Upper end: greater y, or equal y and smaller x.
bool IsUpperOf(const THeVertex* a, const THeVertex* b)
{
    return Before(a->x, a->y, b->x, b->y);
}

// A point's place in event order as one integer: y descending, then x
// ascending (the float bits turned into an order of unsigned integers, -0
// folded onto +0).
std::uint64_t OrderKey(float x, float y)
{
    auto ascending = [](float f) {
        const std::uint32_t bits = KeyBits(f);
        return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    };
    return std::uint64_t(~ascending(y)) << 32 | ascending(x);
}

// One end of one edge, while the ends are sorted.
struct EdgeEnd {
    std::uint64_t order;     // OrderKey of the point
    std::uint32_t sequence;  // 2 · edge index, + 1 for the end at the twin's origin
    bool upper;
    float x, y;
};

}  // namespace

SweepEventQueue::SweepEventQueue(HeArena<THeEdge>& edges)
{
    std::vector<EdgeEnd> ends;
    std::vector<THeEdge*> byIndex;
    ends.reserve(2 * edges.size());
    byIndex.reserve(edges.size());
    for (THeEdge& e : edges) {
        THeHalfEdge* h = e.first;
        const THeVertex* a = h->origin;
        const THeVertex* b = h->twin->origin;
        const bool aUpper = IsUpperOf(a, b);
        const auto index = static_cast<std::uint32_t>(byIndex.size());
        ends.push_back({OrderKey(a->x, a->y), 2 * index, aUpper, a->x, a->y});
        ends.push_back({OrderKey(b->x, b->y), 2 * index + 1, !aUpper, b->x, b->y});
        if (aUpper)
            e.first = h->twin;
        e.upperX = aUpper ? a->x : b->x;
        e.upperY = aUpper ? a->y : b->y;
        e.lowerX = aUpper ? b->x : a->x;
        e.lowerY = aUpper ? b->y : a->y;
        byIndex.push_back(&e);
    }
    // Within one point the ends keep the order of the edges, as the lists do.
    std::sort(ends.begin(), ends.end(), [](const EdgeEnd& a, const EdgeEnd& b) {
        return a.order < b.order || (a.order == b.order && a.sequence < b.sequence);
    });
    ends_.reserve(ends.size());
    for (const EdgeEnd& end : ends) {
        // An event keeps the coordinates of the first end queued there.
        if (ends_.empty() || end.x != ends_.back().x || end.y != ends_.back().y) {
            TEventPoint& event = ends_.emplace_back();
            event.x = end.x;
            event.y = end.y;
        }
        THeEdge* e = byIndex[end.sequence / 2];
        (end.upper ? ends_.back().U : ends_.back().L).push_back(e);
    }
}

TEventPoint& SweepEventQueue::Take()
{
    if (nextEnd_ < ends_.size() && (found_.empty() || Before(ends_[nextEnd_], *found_.front())))
        return ends_[nextEnd_++];
    std::pop_heap(found_.begin(), found_.end(), Later);
    TEventPoint* event = found_.back();
    found_.pop_back();
    return *event;
}

TEventPoint* SweepEventQueue::FindEnd(float x, float y)
{
    // Crossings lie mostly just after the event being handled: galloping
    // from the first end not taken, then halving.
    auto before = [x, y](const TEventPoint& event, std::nullptr_t) { return Before(event.x, event.y, x, y); };
    std::size_t low = nextEnd_, step = 1;
    while (low + step < ends_.size() && before(ends_[low + step], nullptr)) {
        low += step;
        step *= 2;
    }
    const auto first = ends_.begin() + static_cast<std::ptrdiff_t>(low);
    const auto last = ends_.begin() + static_cast<std::ptrdiff_t>(std::min(low + step + 1, ends_.size()));
    auto it = std::lower_bound(first, last, nullptr, before);
    return it != ends_.end() && it->x == x && it->y == y ? &*it : nullptr;
}

TEventPoint*& SweepEventQueue::FoundSlot(std::uint64_t key)
{
    const std::size_t mask = indexKeys_.size() - 1;
    for (std::size_t s = Slot(key, mask);; s = (s + 1) & mask)
        if (!indexEvents_[s] || indexKeys_[s] == key) {
            indexKeys_[s] = key;
            return indexEvents_[s];
        }
}

void SweepEventQueue::GrowIndex()
{
    std::vector<std::uint64_t> keys = std::move(indexKeys_);
    std::vector<TEventPoint*> events = std::move(indexEvents_);
    const std::size_t size = std::max<std::size_t>(64, 2 * keys.size());
    indexKeys_.assign(size, 0);
    indexEvents_.assign(size, nullptr);
    for (std::size_t s = 0; s < keys.size(); ++s)
        if (events[s])
            FoundSlot(keys[s]) = events[s];
}

TEventPoint& SweepEventQueue::At(float x, float y)
{
    if (TEventPoint* end = FindEnd(x, y))
        return *end;
    if (2 * (indexed_ + 1) > indexKeys_.size())
        GrowIndex();
    TEventPoint*& slot = FoundSlot(PointKey(x, y));
    if (!slot) {
        slot = &crossings_.emplace_back();
        slot->x = x;
        slot->y = y;
        ++indexed_;
        found_.push_back(slot);
        std::push_heap(found_.begin(), found_.end(), Later);
    }
    return *slot;
}
