#pragma once

#include <cstddef>

// Blocks of a few dozen bytes that the program makes and frees by the hundred thousand with
// the entities of a design: signal connections, their guards and weak references' control
// blocks. They are cut from slabs of one size each; a freed block waits in its slab for the
// next block of that size instead of going back to the heap: closing a large design would
// otherwise leave the heap hundreds of thousands of small free blocks, which it merges at its
// next large free or request at a cost per block that grows with the size of the heap. A slab
// whose blocks are all free goes back to the heap whole, but for one kept per size.
// Thread-safe. Sanitizer builds take every block from the heap, so that each is still checked
// on its own.
namespace smallBlocks {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// At least `size` bytes, aligned as operator new aligns; sizes above 128 bytes come from the
// heap.
void* allocate(std::size_t size);
// A block allocate gave for the same size.
void release(void* block, std::size_t size) noexcept;

} // namespace smallBlocks

// Gives a class (and every class derived from it) its blocks from smallBlocks. A class
// deleted through a base pointer needs a virtual destructor, so that the size released is
// the one allocated.
#define SMALL_BLOCK_ALLOCATED                                                                                          \
    static void* operator new(std::size_t size) { return smallBlocks::allocate(size); }                              \
    static void operator delete(void* block, std::size_t size) noexcept { smallBlocks::release(block, size); }

// An allocator for node-based standard containers that hold a node per entity (sets and maps
// of entities, 3D nodes): their nodes come from smallBlocks, large bucket arrays from the heap.
template<class T>
struct SmallBlockAllocator
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "smallBlocks aligns as operator new does");
    using value_type = T;

    SmallBlockAllocator() = default;
    template<class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(smallBlocks::allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { smallBlocks::release(block, count * sizeof(T)); }

    template<class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept
    {
        return true;
    }
    template<class U>
    bool operator!=(const SmallBlockAllocator<U>&) const noexcept
    {
        return false;
    }
};
