#include "ListStorage.h"

#include "LargeMemory.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

thread_local ListStorageOffer* t_offer = nullptr;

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

ListStorageOffer::ListStorageOffer(void* data, std::size_t bytes) : m_outer(t_offer), m_data(data), m_bytes(bytes)
{
    t_offer = this;
}

ListStorageOffer::~ListStorageOffer()
{
    t_offer = m_outer;
    if (m_data)
        FreeListStorage(m_data, m_bytes);
}

void* ListStorageOffer::Take(std::size_t bytes) noexcept
{
    if (!t_offer || !t_offer->m_data || t_offer->m_bytes != bytes)
        return nullptr;
    void* data = t_offer->m_data;
    t_offer->m_data = nullptr;
    return data;
}

bool ListStorageOffer::KeepsContents() noexcept
{
    return t_offer != nullptr;
}
