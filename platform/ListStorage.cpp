#include "ListStorage.h"

#include "LargeMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

namespace {

// The living offer, and the thread that made it (a marker of its own,
// unique per thread); set while g_offerMutex is held.
std::mutex g_offerMutex;
ListStorageOffer* g_offer = nullptr;
thread_local char t_thread;
std::atomic<const char*> g_offerThread{nullptr};

std::size_t MappedBytes(std::size_t bytes)
{
    return (bytes + 4095) & ~std::size_t(4095);
}

bool IsMapped(std::size_t bytes)
{
    return bytes >= kHugePageWorthBytes;
}

}  // namespace

void* AllocateListStorage(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    return IsMapped(bytes) ? MapLargeBlock(MappedBytes(bytes), kHugePageBytes) : std::malloc(bytes);
}

void FreeListStorage(void* data, std::size_t bytes) noexcept
{
    if (IsMapped(bytes))
        UnmapLargeBlock(data, MappedBytes(bytes));
    else
        std::free(data);
}

void* GrowListStorage(void* data, std::size_t bytes, std::size_t newBytes)
{
    if (IsMapped(bytes)) {
        // In place when the addresses after it are free, else its pages are
        // moved onto a new mapping aligned as the old one, so that huge
        // pages move whole.
        void* grown = mremap(data, MappedBytes(bytes), MappedBytes(newBytes), 0);
        if (grown != MAP_FAILED) {
            AdviseWholeMapping(grown, MappedBytes(newBytes));
            return grown;
        }
        void* target = MapLargeBlock(MappedBytes(newBytes), kHugePageBytes);
        if (!target)
            return nullptr;
        grown = mremap(data, MappedBytes(bytes), MappedBytes(newBytes), MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (grown == MAP_FAILED) {
            UnmapLargeBlock(target, MappedBytes(newBytes));
            return nullptr;
        }
        return grown;
    }
    void* grown = AllocateListStorage(newBytes);
    if (grown) {
        std::memcpy(grown, data, bytes);
        FreeListStorage(data, bytes);
    }
    return grown;
}

std::atomic<const char*> ListStorageOffer::s_begin{nullptr};
std::atomic<const char*> ListStorageOffer::s_end{nullptr};

ListStorageOffer::ListStorageOffer(void* data, std::size_t bytes) : m_data(data), m_bytes(bytes)
{
    g_offerMutex.lock();
    g_offer = this;
    g_offerThread = &t_thread;
    s_end.store(static_cast<const char*>(data) + bytes, std::memory_order_release);
    s_begin.store(static_cast<const char*>(data), std::memory_order_release);
}

ListStorageOffer::~ListStorageOffer()
{
    s_begin.store(nullptr, std::memory_order_release);
    s_end.store(nullptr, std::memory_order_release);
    g_offer = nullptr;
    g_offerThread = nullptr;
    g_offerMutex.unlock();
    if (m_data)
        FreeListStorage(m_data, m_bytes);
}

void* ListStorageOffer::Take(std::size_t bytes) noexcept
{
    // Only the thread inside the offer's scope reads the offer itself.
    if (g_offerThread.load(std::memory_order_acquire) != &t_thread)
        return nullptr;
    ListStorageOffer* offer = g_offer;
    if (!offer->m_data || offer->m_bytes != bytes)
        return nullptr;
    void* data = offer->m_data;
    offer->m_data = nullptr;
    return data;
}
