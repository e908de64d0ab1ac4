#include "foundation/SmallBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SMALL_BLOCKS_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMALL_BLOCKS_TEST_UNDER_ASAN 1
#endif
#endif

// A freed block serves the next request of its size class, so the heap never sees it again;
// a block too large for the lists comes from the heap.
TEST(SmallBlocks, AFreedBlockServesTheNextRequestOfItsSize)
{
#ifdef SMALL_BLOCKS_TEST_UNDER_ASAN
    GTEST_SKIP() << "sanitizer builds take every block from the heap";
#endif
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
