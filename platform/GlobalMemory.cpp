#include "GlobalMemory.h"

#include "LargeMemory.h"
#include "ListStorage.h"
#include "LoadBudget.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data;          // at least one byte, so that Lock never returns nullptr
    std::size_t size;    // as asked for
    unsigned lockCount;  // saturates at GMEM_LOCKCOUNT as on Windows
    // Held as list storage of `size` bytes (ListStorage.h); otherwise
    // malloc'd (a large block whose mapping failed, or an empty one).
    bool listStorage;
};

// Blocks of this size and more (a model's vertex or triangle list) get a
// mapping of their own in huge pages, zero-filled by the system, as list
// storage: such a block's data can become a model's list.
constexpr std::size_t kMappedBlockBytes = kHugePageWorthBytes;

void FreeData(const Block& block)
{
    if (block.listStorage)
        FreeListStorage(block.data, block.size);
    else
        std::free(block.data);
}

// Live blocks by handle. A handle is a number from a counter that only grows,
// so a freed handle can never name a newer block.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Block> blocks;
    std::uintptr_t nextHandle = 1;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;  // never destroyed: plug-ins may free late
    return *registry;
}

std::uintptr_t Key(HGLOBAL block) { return reinterpret_cast<std::uintptr_t>(block); }

Block* Find(Registry& registry, HGLOBAL block)
{
    auto it = registry.blocks.find(Key(block));
    return it == registry.blocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned flags, std::size_t bytes)
{
    if (!TryTakeFromLoadBudget(bytes))
        return nullptr;
    void* data = bytes >= kMappedBlockBytes ? AllocateListStorage(bytes) : nullptr;
    const bool listStorage = data != nullptr;
    if (!data)
        data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!data)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::uintptr_t handle = registry.nextHandle++;
    registry.blocks.emplace(handle, Block{data, bytes, 0, listStorage});
    return reinterpret_cast<HGLOBAL>(handle);
}

void* GlobalLock(HGLOBAL block)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* b = Find(registry, block);
    if (!b)
        return nullptr;
    if (b->lockCount < GMEM_LOCKCOUNT)
        ++b->lockCount;
    return b->data;
}

int GlobalUnlock(HGLOBAL block)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* b = Find(registry, block);
    if (!b || b->lockCount == 0)
        return 0;
    --b->lockCount;
    return b->lockCount != 0;
}

unsigned GlobalFlags(HGLOBAL block)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* b = Find(registry, block);
    return b ? (b->lockCount & GMEM_LOCKCOUNT) : GMEM_INVALID_HANDLE;
}

std::size_t GlobalSize(HGLOBAL block)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Block* b = Find(registry, block);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    Registry& registry = TheRegistry();
    Block freed{};
    {
        std::lock_guard lock(registry.mutex);
        auto it = registry.blocks.find(Key(block));
        if (it == registry.blocks.end())
            return block;
        freed = it->second;
        registry.blocks.erase(it);
    }
    FreeData(freed);
    return nullptr;
}

void* GlobalTakeData(HGLOBAL block, std::size_t* bytes)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.blocks.find(Key(block));
    if (it == registry.blocks.end() || it->second.lockCount != 0 || !it->second.listStorage)
        return nullptr;
    void* data = it->second.data;
    if (bytes)
        *bytes = it->second.size;
    registry.blocks.erase(it);
    return data;
}
