#include "foundation/SmallBlocks.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// A freed block serves the next request of its size class, so the heap never sees it again;
// a block too large for the lists comes from the heap.
TEST(SmallBlocks, AFreedBlockServesTheNextRequestOfItsSize)
{
    if (!smallBlocks::kPooled)
        GTEST_SKIP() << "sanitizer builds take every block from the heap";
    struct Case {
        std::size_t freed, asked; // same size class
    } cases[] = {{1, 16}, {16, 9}, {17, 32}, {64, 49}, {88, 96}, {128, 113}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freed);
        void* block = smallBlocks::allocate(c.freed);
        smallBlocks::release(block, c.freed);
        void* again = smallBlocks::allocate(c.asked);
        EXPECT_EQ(again, block);
        void* other = smallBlocks::allocate(c.asked);
        EXPECT_NE(other, block);
        smallBlocks::release(other, c.asked);
        smallBlocks::release(again, c.asked);
    }
}

// After a million 48-byte blocks were released, 53.8 MiB stayed with the free lists for the
// rest of the run, and every size kept its peak. The heap gets the memory back once all the
// blocks of a slab are free, whatever order they come back in; a slab with a block still in
// use stays, and so does what was written into that block.
TEST(SmallBlocks, ReleasedBlocksGiveTheirMemoryBackToTheHeap)
{
    if (!smallBlocks::kPooled)
        GTEST_SKIP() << "sanitizer builds take every block from the heap";
    const auto heapInUse = [] { return std::ptrdiff_t(mallinfo2().uordblks); };
    // A slab's bytes and what aligning it may leave in use beside it.
    constexpr std::ptrdiff_t kSlabAtMost = 2 * 16 * 1024;
    constexpr std::size_t kKeptEvery = 10000;
    const struct {
        std::size_t size, blocks;
    } cases[] = {{16, 100000}, {48, 1000000}, {128, 100000}};
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<unsigned char*> blocks;
        blocks.reserve(c.blocks);
        std::vector<std::pair<unsigned char*, int>> kept;
        kept.reserve(c.blocks / kKeptEvery + 1);
        const std::ptrdiff_t before = heapInUse();
        for (std::size_t i = 0; i < c.blocks; ++i) {
            blocks.push_back(static_cast<unsigned char*>(smallBlocks::allocate(c.size)));
            std::memset(blocks.back(), int(i % 251), c.size);
        }
        // The blocks may start in a slab kept from before.
        EXPECT_GE(heapInUse() - before, std::ptrdiff_t(c.blocks * c.size) - kSlabAtMost);
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i % kKeptEvery == 0)
                kept.emplace_back(blocks[i], blocks[i][0]);
            else
                smallBlocks::release(blocks[i], c.size);
        }
        // Each block still in use holds one slab at most, and one empty slab may be kept.
        EXPECT_LE(heapInUse() - before, std::ptrdiff_t(kept.size() + 1) * kSlabAtMost);
        for (const auto& [block, value] : kept) {
            EXPECT_EQ(std::count(block, block + c.size, value), std::ptrdiff_t(c.size));
            smallBlocks::release(block, c.size);
        }
        EXPECT_LE(heapInUse() - before, kSlabAtMost);
    }
}

// Live blocks never share a byte: each keeps what was written into it while several threads
// take and give back blocks of every size at once, and each is aligned as operator new aligns.
TEST(SmallBlocks, LiveBlocksKeepTheirBytesWhileThreadsShareTheLists)
{
    constexpr int kThreads = 4;
    constexpr int kTurns = 20000;
    std::atomic<int> damaged{0};
    std::atomic<int> misaligned{0};
    const auto work = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::pair<unsigned char*, std::size_t>> live;
        const auto check = [&](const std::pair<unsigned char*, std::size_t>& block) {
            for (std::size_t i = 0; i < block.second; ++i)
                damaged += block.first[i] != static_cast<unsigned char>(seed + block.second + i);
        };
        for (int turn = 0; turn < kTurns; ++turn) {
            if (live.size() < 64 && random() % 3 != 0) {
                const std::size_t size = 1 + random() % 160;
                auto* bytes = static_cast<unsigned char*>(smallBlocks::allocate(size));
                misaligned += reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t) != 0;
                for (std::size_t i = 0; i < size; ++i)
                    bytes[i] = static_cast<unsigned char>(seed + size + i);
                live.emplace_back(bytes, size);
            } else if (!live.empty()) {
                const std::size_t index = random() % live.size();
                check(live[index]);
                smallBlocks::release(live[index].first, live[index].second);
                live[index] = live.back();
                live.pop_back();
            }
        }
        for (const auto& block : live) {
            check(block);
            smallBlocks::release(block.first, block.second);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, 11u * static_cast<unsigned>(t + 1));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(misaligned.load(), 0);
}
