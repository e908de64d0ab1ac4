#include "foundation/TickSlices.h"

#include "foundation/DeferredCallQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A job of `units` units that writes its name into a shared list at each, and may sleep a
// millisecond per unit (so that a slice's least time is spent before its least units are done)
// or throw at one of them.
class Recording : public TickSlices::Job {
public:
    Recording(std::vector<std::string>& done, std::string name, std::size_t units, bool slow = false)
        : TickSlices::Job("test work"), m_done(done), m_name(std::move(name)), m_left(units), m_slow(slow)
    {
    }
    bool doUnit() override
    {
        if (m_left == 0)
            return false;
        --m_left;
        m_done.push_back(m_name);
        if (m_slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_left == throwWhenLeft)
            throw std::runtime_error("unit failed");
        return true;
    }
    std::size_t left() const { return m_left; }
    std::size_t throwWhenLeft = std::size_t(-1);

private:
    std::vector<std::string>& m_done;
    std::string m_name;
    std::size_t m_left;
    bool m_slow;
};

class TickSlicesTest : public testing::Test {
protected:
    void SetUp() override { DeferredCallQueue::run(); }
    void TearDown() override { DeferredCallQueue::run(); }
    // Runs ticks until the job is out of the schedule; how many it took.
    int ticksUntilDone(const TickSlices::Job& job)
    {
        int ticks = 0;
        for (; job.isScheduled() && ticks < 1000; ++ticks)
            DeferredCallQueue::run();
        return ticks;
    }

    std::vector<std::string> done;
};

TEST_F(TickSlicesTest, SmallWorkIsDoneInTheFirstSliceAtOnce)
{
    Recording job(done, "a", TickSlices::kLeastUnits);
    job.start();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits);
    DeferredCallQueue::run();
    EXPECT_FALSE(job.isScheduled());
}

// Units of a millisecond: the first slice stops at its least units, past its least time; the
// rest comes on later ticks and the job leaves the schedule when it is done.
TEST_F(TickSlicesTest, LongWorkIsDoneASliceATickFromTheLeastUnitsOn)
{
    const std::size_t units = TickSlices::kLeastUnits * 3;
    Recording job(done, "a", units, true);
    job.start();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits);
    EXPECT_TRUE(job.isScheduled());
    EXPECT_GE(ticksUntilDone(job), 1);
    EXPECT_EQ(done.size(), units);
}

// Two jobs share each slice, the one scheduled first first: the second starts only when the
// first is done, and starting it runs no slice of its own on top of the first's.
TEST_F(TickSlicesTest, JobsShareTheSlicesInTheOrderTheyWereScheduled)
{
    Recording first(done, "a", TickSlices::kLeastUnits + 10, true);
    Recording second(done, "b", 20, true);
    first.start();
    ASSERT_EQ(done.size(), TickSlices::kLeastUnits);
    second.start();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits + 10 + 20);
    ticksUntilDone(second);
    std::vector<std::string> expected(TickSlices::kLeastUnits + 10, "a");
    expected.insert(expected.end(), 20, "b");
    EXPECT_EQ(done, expected);
}

TEST_F(TickSlicesTest, FinishDoesTheRestAtOnceAndLeavesTheSchedule)
{
    Recording job(done, "a", TickSlices::kLeastUnits * 2, true);
    job.start();
    job.finish();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits * 2);
    EXPECT_FALSE(job.isScheduled());
    DeferredCallQueue::run();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits * 2);
}

// A unit that throws is stopped at the event boundary of its tick; the work left still comes.
TEST_F(TickSlicesTest, AUnitThatThrowsLeavesTheRestToTheTicksAfter)
{
    Recording job(done, "a", TickSlices::kLeastUnits * 2, true);
    job.throwWhenLeft = TickSlices::kLeastUnits / 2;
    job.start();
    ASSERT_TRUE(job.isScheduled());
    ticksUntilDone(job);
    EXPECT_EQ(job.left(), 0u);
}

TEST_F(TickSlicesTest, AJobEndedWhileScheduledIsLeftOut)
{
    Recording kept(done, "b", 10);
    {
        // Two slices of it, the second one with the other job waiting behind it.
        Recording ended(done, "a", TickSlices::kLeastUnits * 3, true);
        ended.start();
        kept.start();
        ASSERT_EQ(kept.left(), 10u);
    }
    ticksUntilDone(kept);
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits * 2 + 10);
    EXPECT_EQ(done.back(), "b");
}

} // namespace
