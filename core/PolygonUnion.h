// Polygon union: rings and polygons with holes are overlaid in a half-edge
// structure, split at every crossing by the plane sweep (SweepLine.h), and
// the faces of the resulting planar subdivision are emitted by coverage.
//
// Orientation: every half-edge has its face on the LEFT. Input outer rings
// run counter-clockwise and holes clockwise, so the filled side of every
// input ring lies left of its direction; output rings follow the same rule
// (outer counter-clockwise, holes clockwise).
//
// Labels: an input face is only ever used as a label. A point is covered when
// the labels that reach it hold a filled face; a face and its own parent
// cancel (being inside a polygon's hole undoes being inside the polygon).
#pragma once

#include "core/PolygonWithHoles.h"
#include "platform/LargeMemory.h"
#include "platform/VeskPlatform.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

struct THeVertex;
struct THeEdge;
struct THeHalfEdge;
struct THeFace;
struct TBoundaryCycle;

// A short list in insertion order: the lists of the union (a half-edge's
// faces, an event's edges) nearly all hold one or two entries, so two are
// kept inline and longer lists move to the heap. T is a pointer.
template <typename T>
class HeSmallList {
public:
    HeSmallList() {}
    HeSmallList(std::initializer_list<T> values)
    {
        for (T v : values)
            push_back(v);
    }
    HeSmallList(const HeSmallList& other) { Append(other); }
    HeSmallList(HeSmallList&& other) noexcept { Steal(other); }
    HeSmallList& operator=(const HeSmallList& other)
    {
        if (this != &other) {
            clear();
            Append(other);
        }
        return *this;
    }
    HeSmallList& operator=(HeSmallList&& other) noexcept
    {
        if (this != &other) {
            Release();
            Steal(other);
        }
        return *this;
    }
    ~HeSmallList() { Release(); }

    T* begin() { return Data(); }
    T* end() { return Data() + size_; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T front() const { return Data()[0]; }
    T operator[](size_t i) const { return Data()[i]; }

    void clear() { size_ = 0; }
    void push_back(T f)
    {
        if (size_ == capacity_)
            Grow();
        Data()[size_++] = f;
    }
    void assign(size_t count, T f)
    {
        clear();
        while (count-- > 0)
            push_back(f);
    }
    void erase(T* at)
    {
        for (T* p = at; p + 1 != end(); ++p)
            *p = p[1];
        --size_;
    }

private:
    static constexpr std::uint32_t kInline = 2;
    // The heap is in use exactly when the capacity exceeds kInline.
    T* Data() { return capacity_ == kInline ? inline_ : heap_; }
    const T* Data() const { return capacity_ == kInline ? inline_ : heap_; }
    void Grow()
    {
        std::uint32_t capacity = capacity_ * 2;
        T* grown = new T[capacity];
        for (std::uint32_t i = 0; i < size_; ++i)
            grown[i] = Data()[i];
        std::uint32_t size = size_;
        Release();
        heap_ = grown;
        capacity_ = capacity;
        size_ = size;
    }
    void Release()
    {
        if (capacity_ != kInline)
            delete[] heap_;
        capacity_ = kInline;
        size_ = 0;
    }
    void Append(const HeSmallList& other)
    {
        for (T f : other)
            push_back(f);
    }
    void Steal(HeSmallList& other)
    {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (capacity_ == kInline)
            for (std::uint32_t i = 0; i < size_; ++i)
                inline_[i] = other.inline_[i];
        else
            heap_ = other.heap_;
        other.capacity_ = kInline;
        other.size_ = 0;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    union {
        T inline_[kInline];
        T* heap_;
    };
};

using HeLabels = HeSmallList<THeFace*>;

// Objects at fixed addresses in creation order: chunks of them never move.
// The first chunks come from the heap; a large arena goes on in mappings of
// whole huge pages, doubling, where the host gives them (the first write to
// every small page is costly). An object is made when it is appended, so
// the unused tail of the last chunk is never written.
template <typename T>
class HeArena {
    struct Chunk {
        T* data;
        size_t first;     // index of the chunk's first object
        size_t capacity;  // objects the chunk holds
    };

public:
    HeArena() = default;
    HeArena(HeArena&& other) noexcept { Steal(other); }
    HeArena& operator=(HeArena&& other) noexcept
    {
        if (this != &other) {
            clear();
            Steal(other);
        }
        return *this;
    }
    ~HeArena() { clear(); }

    T& emplace_back()
    {
        if (chunks_.empty() || size_ == chunks_.back().first + chunks_.back().capacity)
            AddChunk();
        const Chunk& last = chunks_.back();
        T* slot = ::new (last.data + (size_ - last.first)) T();
        ++size_;
        return *slot;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear()
    {
        for (const Chunk& c : chunks_) {
            std::destroy_n(c.data, std::min(c.capacity, size_ - c.first));
            HugePageAllocator<T>().deallocate(c.data, c.capacity);
        }
        chunks_.clear();
        size_ = 0;
    }

    // Forward iteration, a chunk at a time.
    template <typename Arena, typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iterator() = default;
        Iterator(Arena* arena, size_t i) : arena_(arena), i_(i) {}
        Value& operator*() const { return At(); }
        Value* operator->() const { return &At(); }
        Iterator& operator++()
        {
            ++i_;
            if (i_ == arena_->chunks_[chunk_].first + arena_->chunks_[chunk_].capacity)
                ++chunk_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        Value& At() const
        {
            const Chunk& c = arena_->chunks_[chunk_];
            return c.data[i_ - c.first];
        }

        Arena* arena_ = nullptr;
        size_t i_ = 0;
        size_t chunk_ = 0;  // the chunk holding i_ (begin() starts at 0)
    };
    using iterator = Iterator<HeArena, T>;
    using const_iterator = Iterator<const HeArena, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    // Heap chunks, below the glibc mapping threshold so that the heap
    // reuses them from one union to the next.
    static constexpr size_t kHeapChunkBytes = size_t(64) << 10;
    // Past this many bytes the arena is large: its next chunk is a huge page
    // (one fault instead of 512), and the chunks double from there.
    static constexpr size_t kHeapBytesBelow = size_t(1) << 20;

    void AddChunk()
    {
        // Heap chunks until the arena is large, then whole huge pages.
        size_t capacity = kHeapChunkBytes / sizeof(T);
        if (size_ * sizeof(T) >= kHeapBytesBelow) {
            const Chunk& last = chunks_.back();
            capacity = last.capacity * sizeof(T) < kHugePageBytes ? kHugePageBytes / sizeof(T)
                                                                   : 2 * last.capacity;
        }
        chunks_.push_back({HugePageAllocator<T>().allocate(capacity), size_, capacity});
    }
    void Steal(HeArena& other)
    {
        chunks_ = std::move(other.chunks_);
        size_ = other.size_;
        other.chunks_.clear();
        other.size_ = 0;
    }

    // In index order; together they hold at least size_ objects, the first
    // size_ of them made.
    std::vector<Chunk> chunks_;
    size_t size_ = 0;
};

struct THeVertex {
    float x = 0, y = 0;
    // Position in the array that owns the vertex.
    std::uint32_t index = 0;
    // The first half-edge created with this vertex as origin; the sweep
    // resets it to one half-edge of the linked fan.
    THeHalfEdge* incident = nullptr;
    // Set by the sweep: a half-edge of the edge immediately left of the
    // vertex, running downwards with the vertex on its left side. Null when
    // nothing lies to the left.
    THeHalfEdge* left = nullptr;
    // Set by the sweep: the filled input faces that contain the vertex but
    // are not carried by its own half-edges (only coverage is ever asked of
    // them, so unfilled faces are not kept).
    HeLabels labels;
};

// One input segment. Pieces made by splitting keep pointing to the record.
struct THeEdge {
    // Position in the array that owns the edge.
    std::uint32_t index = 0;
    // After the sweep's initialisation: the half-edge starting at the lower
    // end point and running up to the part not yet swept.
    THeHalfEdge* first = nullptr;
    // Unit direction from the event where the edge (re)entered the status
    // down to its lower end; orders the edges leaving one event.
    double downX = 0, downY = 0;
    // The original upper end point (greater y, or equal y and smaller x).
    float upperX = 0, upperY = 0;
    // The lower end point: the origin of the first half-edge, which keeps
    // it for as long as the edge is in the sweep (read here without
    // following the pointers).
    float lowerX = 0, lowerY = 0;
    // Status key: while the edge crosses the sweep line, keys order the
    // status left to right and lie strictly inside (-1e8, 1e8).
    double key = 0;
};

struct THeHalfEdge {
    THeVertex* origin = nullptr;
    THeEdge* edge = nullptr;
    // The input faces on the left; the overlay drops the pairs of a face
    // and its own parent.
    HeLabels labels;
    THeHalfEdge* twin = nullptr;
    // The cycle around the face on the left: next leaves twin->origin.
    THeHalfEdge* next = nullptr;
    THeHalfEdge* previous = nullptr;
    TBoundaryCycle* cycle = nullptr;
    // A dead half-edge was merged into a coincident live one, its survivor;
    // it is in no cycle.
    bool dead = false;
    THeHalfEdge* survivor = nullptr;
};

struct THeFace {
    // Position in the array that owns the face (input faces: the key of FaceSet).
    std::uint32_t id = 0;
    // A half-edge of the outer cycle; null for the unbounded face.
    THeHalfEdge* outer = nullptr;
    // One half-edge per hole cycle.
    std::vector<THeHalfEdge*> inner;
    bool filled = false;
    // For a result face: an input face that covers it, when one does.
    HeLabels labels;
    // For an unfilled input face: the filled face of its polygon.
    THeFace* parent = nullptr;
};

struct TBoundaryCycle {
    // The half-edge leaving the cycle's leftmost (then lowest) vertex; null
    // only for the unbounded cycle.
    THeHalfEdge* first = nullptr;
    // For a hole cycle the cycle that surrounds it; null for outer cycles.
    TBoundaryCycle* parent = nullptr;
    // A filled input face covering the face on the left, found on the
    // cycle's half-edges or vertices; null when none of them holds one.
    THeFace* cover = nullptr;
    std::vector<TBoundaryCycle*> holes;
};

// Membership of input faces in one label list under construction: O(1)
// tests by stamping each face's id, O(1) clearing by a new stamp.
class FaceSet {
public:
    explicit FaceSet(size_t faceCount) : stamps_(faceCount, 0) {}
    void Clear()
    {
        if (++epoch_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            epoch_ = 1;
        }
    }
    bool Has(const THeFace* f) const { return stamps_[f->id] == epoch_; }
    // True when the face was not in the set yet.
    bool Insert(const THeFace* f)
    {
        if (Has(f))
            return false;
        stamps_[f->id] = epoch_;
        return true;
    }

private:
    std::vector<std::uint32_t> stamps_;
    std::uint32_t epoch_ = 1;
};

// The objects of one pass. Every object keeps its address while the sweep
// appends; array order is creation order.
struct HalfEdgeArrays {
    HeArena<THeVertex> vertices;
    HeArena<THeEdge> edges;
    HeArena<THeFace> inputFaces;
    HeArena<THeHalfEdge> halfEdges;
    HeArena<THeFace> resultFaces;

    THeVertex* NewVertex(float x, float y);
    THeEdge* NewEdge();
    THeFace* NewInputFace(bool filled, THeFace* parent);
    // Makes the half-edge the origin's incident and the edge's first
    // half-edge when they have none; with a twin, links both ways.
    THeHalfEdge* NewHalfEdge(THeVertex* origin, THeEdge* edge, HeLabels labels, THeHalfEdge* twin);
};

// The union of the polygons (a point is covered when it lies inside the outer
// ring of some polygon and in none of that polygon's holes). False (out
// empty) for a degenerate ring or a failed sweep.
VESK_API bool MergePolygons(const std::vector<PolygonWithHoles>& input,
                            std::vector<PolygonWithHoles>& out);
// The union of the regions left of the rings.
VESK_API bool MergeRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out);

// One pass each: the regions covered by no input polygon (the unbounded one
// as a polygon with an empty outer ring).
VESK_API bool UnionPolygonsWithHoles(const std::vector<PolygonWithHoles>& input,
                                     std::vector<PolygonWithHoles>& out);
VESK_API bool UnionRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out);

// Building blocks, exposed for the sweep and its tests.
VESK_API bool BuildFromPolygonsWithHoles(const std::vector<PolygonWithHoles>& input,
                                         HalfEdgeArrays& arrays);
VESK_API bool BuildFromRings(const std::vector<Ring>& rings, HalfEdgeArrays& arrays);
VESK_API bool ComputeOverlayFaces(HalfEdgeArrays& arrays);
// The result faces that no filled input face covers, as polygons.
VESK_API bool ExtractPolygons(const HalfEdgeArrays& arrays, std::vector<PolygonWithHoles>& out);
