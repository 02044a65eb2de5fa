// The event queue of the plane sweep (SweepLine.h): event points in event
// order, each with the edges that begin, pass or end there.
//
// Event order: larger y first, then smaller x (the sweep line moves
// DOWNWARDS). Two events are the same event exactly when their float x and
// y are equal (+0 and -0 alike). The vertices at the ends of all edges are
// sorted into one flat array of events once; the crossings found during the
// sweep go into a heap, with an index by point so that a crossing found
// twice is one event.
#pragma once

#include "core/PolygonUnion.h"
#include "platform/LargeMemory.h"

#include <cstdint>
#include <vector>

struct TEventPoint {
    float x = 0, y = 0;
    HeSmallList<THeEdge*> U;  // edges whose upper end point is here, in edge order
    HeSmallList<THeEdge*> C;  // edges passing through here (crossing or vertex on them)
    HeSmallList<THeEdge*> L;  // edges whose lower end point is here, in edge order
};

class SweepEventQueue {
public:
    // Queues both end points of every edge, appending the edge to the U
    // list of its upper end (greater y, or equal y and smaller x) and the L
    // list of the other end; makes the edge's first half-edge the one that
    // starts at the lower end and stores both end points in the edge.
    // vertexCount: the size of the array that owns the edges' vertices.
    SweepEventQueue(HeArena<THeEdge>& edges, std::size_t vertexCount);
    SweepEventQueue(const SweepEventQueue&) = delete;
    SweepEventQueue& operator=(const SweepEventQueue&) = delete;

    bool Empty() const { return nextEnd_ == ends_.size() && found_.empty(); }
    // The first event, taken off the queue. It stays where it is until the
    // queue goes.
    TEventPoint& Take();
    // The event queued at the point, made when there is none. Only for
    // points after the last event taken.
    TEventPoint& At(float x, float y);

private:
    TEventPoint* FindEnd(float x, float y);
    TEventPoint*& FoundSlot(std::uint64_t key);
    void GrowIndex();

    // The end points in event order; those before nextEnd_ are taken.
    std::vector<TEventPoint, HugePageAllocator<TEventPoint>> ends_;
    std::size_t nextEnd_ = 0;
    // The crossings, where they live, and those not yet taken as a heap
    // whose front comes first in event order.
    HeArena<TEventPoint> crossings_;
    std::vector<TEventPoint*> found_;
    // Open addressing by point over every crossing made (a power of two,
    // at most half full; null: free).
    std::vector<std::uint64_t> indexKeys_;
    std::vector<TEventPoint*> indexEvents_;
    std::size_t indexed_ = 0;
};
