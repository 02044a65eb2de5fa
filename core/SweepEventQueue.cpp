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

}  // namespace

SweepEventQueue::SweepEventQueue(HeArena<THeEdge>& edges, std::size_t vertexCount)
{
    // The vertices at edge ends, each once, sorted into event order; equal
    // points become one event.
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> eventOf(vertexCount, kNone);
    std::vector<std::pair<std::uint64_t, std::uint32_t>,
                HugePageAllocator<std::pair<std::uint64_t, std::uint32_t>>>
        order;
    order.reserve(vertexCount);
    for (THeEdge& e : edges)
        for (const THeVertex* v : {e.first->origin, e.first->twin->origin})
            if (eventOf[v->index] == kNone) {
                eventOf[v->index] = 0;
                order.emplace_back(OrderKey(v->x, v->y), v->index);
            }
    std::sort(order.begin(), order.end());
    std::uint32_t events = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && order[i].first != order[i - 1].first)
            ++events;
        eventOf[order[i].second] = events;
    }
    ends_.resize(order.empty() ? 0 : events + 1);
    // The edges in array order: each list keeps that order, and an event
    // takes the coordinates of the first end queued there.
    std::vector<bool> placed(ends_.size(), false);
    auto queue = [&](const THeVertex* v, THeEdge* e, bool upper) {
        const std::uint32_t k = eventOf[v->index];
        TEventPoint& event = ends_[k];
        if (!placed[k]) {
            placed[k] = true;
            event.x = v->x;
            event.y = v->y;
        }
        (upper ? event.U : event.L).push_back(e);
    };
    for (THeEdge& e : edges) {
        THeHalfEdge* h = e.first;
        const THeVertex* a = h->origin;
        const THeVertex* b = h->twin->origin;
        const bool aUpper = IsUpperOf(a, b);
        queue(a, &e, aUpper);
        queue(b, &e, !aUpper);
        if (aUpper)
            e.first = h->twin;
        e.upperX = aUpper ? a->x : b->x;
        e.upperY = aUpper ? a->y : b->y;
        e.lowerX = aUpper ? b->x : a->x;
        e.lowerY = aUpper ? b->y : a->y;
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
