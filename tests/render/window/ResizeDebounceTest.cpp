#include "render/window/ResizeDebounce.h"

#include <gtest/gtest.h>

namespace {

// Steps the debounce until it asks for a size, at most limit steps; returns the step number
// (1-based) and the size, or 0 when it asked for none.
std::pair<int, QSize> stepsUntilResize(ResizeDebounce& debounce, const QSize& window, int limit = 30)
{
    for (int i = 1; i <= limit; ++i) {
        if (std::optional<QSize> size = debounce.step(window))
            return {i, *size};
    }
    return {0, QSize()};
}

} // namespace

TEST(ResizeDebounceTest, TheFirstSizeIsTakenAsAppliedAndStartsTheChecks)
{
    ResizeDebounce debounce;
    EXPECT_TRUE(debounce.resized(QSize(802, 602)));
    EXPECT_FALSE(debounce.resized(QSize(802, 602)));
    EXPECT_EQ(stepsUntilResize(debounce, QSize(800, 600)).first, 0);
}

TEST(ResizeDebounceTest, OneResizeFollowsOnTheEleventhStep)
{
    ResizeDebounce debounce;
    debounce.resized(QSize(802, 602));
    debounce.resized(QSize(1002, 702));
    const auto [step, size] = stepsUntilResize(debounce, QSize(800, 600));
    EXPECT_EQ(step, 11);
    EXPECT_EQ(size, QSize(1002, 702));
    // Applied: no second resize.
    EXPECT_EQ(stepsUntilResize(debounce, QSize(1000, 700)).first, 0);
}

TEST(ResizeDebounceTest, AStreamOfResizesWaitsUntilItStops)
{
    ResizeDebounce debounce;
    debounce.resized(QSize(802, 602));
    for (int i = 0; i < 40; ++i) {
        // An event every 50 ms: a step every other event.
        debounce.resized(QSize(900 + i, 700));
        if (i % 2) {
            ASSERT_FALSE(debounce.step(QSize(800, 600)));
        }
    }
    // The last event came just before a step: the eleventh step after it is the tenth here.
    const auto [step, size] = stepsUntilResize(debounce, QSize(800, 600));
    EXPECT_EQ(step, 10);
    EXPECT_EQ(size, QSize(939, 700));
}

TEST(ResizeDebounceTest, ASizeTheRenderWindowHasAlreadyIsMarkedAppliedWithoutAResize)
{
    ResizeDebounce debounce;
    debounce.resized(QSize(802, 602));
    debounce.resized(QSize(1002, 702));
    debounce.resized(QSize(802, 602));
    // The pending size equals the applied one: nothing to do at all.
    EXPECT_EQ(stepsUntilResize(debounce, QSize(800, 600)).first, 0);
    debounce.resized(QSize(1002, 702));
    EXPECT_EQ(stepsUntilResize(debounce, QSize(1000, 700)).first, 0);
    debounce.resized(QSize(802, 602));
    EXPECT_EQ(stepsUntilResize(debounce, QSize(1000, 700)).first, 11);
}

TEST(ResizeDebounceTest, ASettledSizeFollowsAtOnceAndOnlyOnce)
{
    ResizeDebounce debounce;
    debounce.resized(QSize(802, 602));
    EXPECT_FALSE(debounce.settle(QSize(800, 600))) << "nothing pending";
    debounce.resized(QSize(402, 602));
    EXPECT_EQ(debounce.settle(QSize(800, 600)), QSize(402, 602));
    EXPECT_EQ(stepsUntilResize(debounce, QSize(400, 600)).first, 0) << "the checks resize it again";
    debounce.resized(QSize(802, 602));
    debounce.resized(QSize(402, 602));
    EXPECT_FALSE(debounce.settle(QSize(400, 600))) << "the render window has that size";
}
