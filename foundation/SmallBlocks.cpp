#include "foundation/SmallBlocks.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HOMEDESIGN_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOMEDESIGN_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 8; // 16 to 128 bytes
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// Constant-initialised and never destroyed: static objects free their connections at exit
// in any order.
struct Lists
{
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    char* slab = nullptr;
    std::size_t slabLeft = 0;
};
Lists s_lists;

std::size_t classOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / kGrain;
}

} // namespace

namespace smallBlocks {

void* allocate(std::size_t size)
{
#ifndef HOMEDESIGN_SMALL_BLOCKS_FROM_HEAP
    const std::size_t sizeClass = classOf(size);
    if (sizeClass < kClasses) {
        const std::size_t bytes = (sizeClass + 1) * kGrain;
        const std::lock_guard<std::mutex> held(s_lists.lock);
        if (FreeBlock* block = s_lists.free[sizeClass]) {
            s_lists.free[sizeClass] = block->next;
            return block;
        }
        if (s_lists.slabLeft < bytes) {
            // The rest of the old slab is too small for this size: left unused.
            s_lists.slab = static_cast<char*>(::operator new(kSlabBytes));
            s_lists.slabLeft = kSlabBytes;
        }
        void* block = s_lists.slab;
        s_lists.slab += bytes;
        s_lists.slabLeft -= bytes;
        return block;
    }
#endif
    return ::operator new(size);
}

void release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
#ifndef HOMEDESIGN_SMALL_BLOCKS_FROM_HEAP
    const std::size_t sizeClass = classOf(size);
    if (sizeClass < kClasses) {
        auto* freed = static_cast<FreeBlock*>(block);
        const std::lock_guard<std::mutex> held(s_lists.lock);
        freed->next = s_lists.free[sizeClass];
        s_lists.free[sizeClass] = freed;
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace smallBlocks
