// Storage of the large lists of a model, and its hand-over between an
// exchange block and a model without a copy.
//
// Storage of kHugePageWorthBytes and more is a mapping of its own in huge
// pages (LargeMemory.h); smaller storage comes from the heap (malloc). The
// size alone tells the two apart, so storage is given back with the size it
// was made with. Blocks of the plug-in interface (GlobalMemory.h) hold their
// data the same way, so a block's data can become a list's storage.
#pragma once

#include "VeskPlatform.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

// nullptr when the memory is not there (or for 0 bytes).
VESK_API void* AllocateListStorage(std::size_t bytes);
// `bytes` as given when the storage was made.
VESK_API void FreeListStorage(void* data, std::size_t bytes) noexcept;
// The storage grown from `bytes` to `newBytes` (more), its contents kept; a
// mapping is moved, not copied. nullptr when the memory is not there (the
// storage is then as it was).
VESK_API void* GrowListStorage(void* data, std::size_t bytes, std::size_t newBytes);

// Storage held out for the next list of this thread that asks for exactly
// its size, with its contents: while the offer lives, elements constructed
// without arguments inside the storage are left as they are, so that a
// resize keeps what is there. One offer at a time in the process (a second
// one waits); storage nobody took is freed with the offer.
class VESK_API ListStorageOffer {
public:
    ListStorageOffer(void* data, std::size_t bytes);
    ~ListStorageOffer();
    ListStorageOffer(const ListStorageOffer&) = delete;
    ListStorageOffer& operator=(const ListStorageOffer&) = delete;

    // The offered storage when this thread made the offer, it is `bytes`
    // long and still offered; else nullptr.
    static void* Take(std::size_t bytes) noexcept;
    // Whether `at` lies in the storage of the offer that lives now: read at
    // every element a resize constructs, so kept inline. Nothing outside
    // that storage is ever skipped, so other threads' lists are not touched.
    static bool Covers(const void* at) noexcept
    {
        const char* p = static_cast<const char*>(at);
        return p >= s_begin.load(std::memory_order_acquire) && p < s_end.load(std::memory_order_acquire);
    }

private:
    // The storage of the living offer; both null without one.
    static std::atomic<const char*> s_begin;
    static std::atomic<const char*> s_end;
    void* m_data;
    std::size_t m_bytes;
};

// The allocator of the model's large lists. Stateless: a vector of it has the
// layout of a vector of std::allocator.
template <typename T>
struct TQvListAllocator {
    using value_type = T;

    TQvListAllocator() = default;
    template <typename U>
    TQvListAllocator(const TQvListAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* data = ListStorageOffer::Take(count * sizeof(T));
        if (!data)
            data = AllocateListStorage(count * sizeof(T));
        if (!data)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t count) noexcept { FreeListStorage(data, count * sizeof(T)); }

    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0) {
            if (ListStorageOffer::Covers(at))
                return;
        }
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    friend bool operator==(const TQvListAllocator&, const TQvListAllocator<U>&) noexcept
    {
        return true;
    }
};

// Makes `list` hold `count` elements that already lie in `data`, storage made
// as for count · sizeof(element) bytes, without copying them; the list owns
// the storage from then on. The list's earlier storage is given back. The
// element type must be one whose objects a plain copy of bytes makes
// (trivially copyable).
template <typename List>
void AdoptListStorage(List& list, void* data, std::size_t count)
{
    List adopted;
    {
        ListStorageOffer offer(data, count * sizeof(*list.data()));
        adopted.reserve(count);
        adopted.resize(count);
    }
    list.swap(adopted);
}
