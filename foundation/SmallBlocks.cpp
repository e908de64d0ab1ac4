#include "foundation/SmallBlocks.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 8; // 16 to 128 bytes
// Aligned to its size, so that a block finds its slab from its address alone.
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// The head of a slab, which holds blocks of one size class after it.
struct Slab
{
    Slab* previous = nullptr; // in its class's list of slabs with a free block
    Slab* next = nullptr;
    FreeBlock* free = nullptr; // blocks given back
    char* unused = nullptr; // the blocks never given out start here
    std::size_t used = 0;
};
constexpr std::size_t kHeadBytes = (sizeof(Slab) + kGrain - 1) / kGrain * kGrain;

constexpr std::size_t bytesOf(std::size_t sizeClass)
{
    return (sizeClass + 1) * kGrain;
}

constexpr std::size_t capacityOf(std::size_t sizeClass)
{
    return (kSlabBytes - kHeadBytes) / bytesOf(sizeClass);
}

struct SizeClass
{
    Slab* open = nullptr; // slabs with a free block, the next block taken from the first
    // Empty slabs among them: one is kept, so that a size whose count goes up and down about
    // a slab's worth does not take and give back a slab each time.
    std::size_t empty = 0;
};

struct Lists
{
    std::mutex lock;
    SizeClass classes[kClasses];
};

// Constant-initialised and never destroyed, so that static objects may free their
// connections at exit in any order: the union's destructor leaves the lists (and their mutex)
// as they are.
union NeverDestroyed
{
    constexpr NeverDestroyed() : lists() {}
    ~NeverDestroyed() {}
    Lists lists;
};
NeverDestroyed s_kept;
Lists& s_lists = s_kept.lists;

std::size_t classOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / kGrain;
}

void removeFromOpen(SizeClass& sizeClass, Slab* slab)
{
    (slab->previous ? slab->previous->next : sizeClass.open) = slab->next;
    if (slab->next)
        slab->next->previous = slab->previous;
    slab->previous = slab->next = nullptr;
}

void pushFront(SizeClass& sizeClass, Slab* slab)
{
    slab->previous = nullptr;
    slab->next = sizeClass.open;
    if (sizeClass.open)
        sizeClass.open->previous = slab;
    sizeClass.open = slab;
}

Slab* newSlab()
{
    void* memory = ::operator new(kSlabBytes, std::align_val_t(kSlabBytes));
    auto* slab = new (memory) Slab;
    slab->unused = static_cast<char*>(memory) + kHeadBytes;
    return slab;
}

void deleteSlab(Slab* slab)
{
    slab->~Slab();
    ::operator delete(static_cast<void*>(slab), std::align_val_t(kSlabBytes));
}

} // namespace

namespace smallBlocks {

void* allocate(std::size_t size)
{
    if constexpr (kPooled) {
        const std::size_t index = classOf(size);
        if (index < kClasses) {
            const std::lock_guard<std::mutex> held(s_lists.lock);
            SizeClass& sizeClass = s_lists.classes[index];
            Slab* slab = sizeClass.open;
            if (!slab) {
                slab = newSlab();
                pushFront(sizeClass, slab);
                ++sizeClass.empty;
            }
            if (slab->used++ == 0)
                --sizeClass.empty;
            void* block = slab->free;
            if (block) {
                slab->free = slab->free->next;
            } else {
                block = slab->unused;
                slab->unused += bytesOf(index);
            }
            if (slab->used == capacityOf(index))
                removeFromOpen(sizeClass, slab);
            return block;
        }
    }
    return ::operator new(size);
}

void release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if constexpr (kPooled) {
        const std::size_t index = classOf(size);
        if (index < kClasses) {
            auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
            const std::lock_guard<std::mutex> held(s_lists.lock);
            SizeClass& sizeClass = s_lists.classes[index];
            if (slab->used == capacityOf(index))
                pushFront(sizeClass, slab);
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = slab->free;
            slab->free = freed;
            if (--slab->used == 0) {
                if (sizeClass.empty == 0) {
                    ++sizeClass.empty;
                } else {
                    removeFromOpen(sizeClass, slab);
                    deleteSlab(slab);
                }
            }
            return;
        }
    }
    ::operator delete(block);
}

} // namespace smallBlocks
