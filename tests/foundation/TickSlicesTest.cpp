#include "foundation/TickSlices.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/Signal.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The clock the slices are timed by, moved only by the units of the test's jobs.
ManualClock g_clock;

// A job of `units` units that writes its name into a shared list at each and takes `cost`
// seconds of the slices' clock; it may throw at one of them, or run a step of the test's at
// one. Units a slice runs after the job left the schedule are counted: no slice may run them.
class Recording : public TickSlices::Job {
public:
    Recording(std::vector<std::string>& done, std::string name, std::size_t units, double cost = 0)
        : TickSlices::Job("test work"), m_done(done), m_name(std::move(name)), m_left(units), m_cost(cost)
    {
    }
    bool doUnit() override
    {
        if (!isScheduled() && !m_finishing)
            ++runAfterLeaving;
        if (m_left == 0)
            return false;
        --m_left;
        m_done.push_back(m_name);
        g_clock.advanceClock(m_cost);
        if (m_left == throwWhenLeft)
            throw std::runtime_error("unit failed");
        if (m_left == stepWhenLeft && step)
            step();
        return true;
    }
    void finishHere()
    {
        m_finishing = true;
        finish();
        m_finishing = false;
    }
    std::size_t left() const { return m_left; }
    std::size_t throwWhenLeft = std::size_t(-1);
    std::size_t stepWhenLeft = std::size_t(-1);
    std::function<void()> step;
    int runAfterLeaving = 0;

private:
    std::vector<std::string>& m_done;
    std::string m_name;
    std::size_t m_left;
    double m_cost;
    bool m_finishing = false;
};

class TickSlicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        TickSlices::setClock([] { return g_clock.now; });
        DeferredCallQueue::run();
    }
    void TearDown() override
    {
        DeferredCallQueue::run();
        TickSlices::setClock({});
    }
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

TEST_F(TickSlicesTest, StartRunsNothingAndSmallWorkIsDoneInTheNextTick)
{
    Recording job(done, "a", TickSlices::kLeastUnits);
    job.start();
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(TickSlices::isWorking());
    DeferredCallQueue::run();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits);
    DeferredCallQueue::run();
    EXPECT_FALSE(job.isScheduled());
    EXPECT_FALSE(TickSlices::isWorking());
}

// Where the first slice of work ends, by what a unit costs: it does at least the least units
// while they are cheap, goes on until the least time has passed, and never past the longest
// time, however few units that leaves it.
TEST_F(TickSlicesTest, AFirstSliceEndsByItsUnitsAndTime)
{
    struct Case {
        double unitSeconds;
        std::size_t units;
    };
    const Case cases[] = {
        {0.000015, 6667}, // the least time
        {0.00015, 667},
        {0.001, TickSlices::kLeastUnits},
        {0.3, 2},
        {0.6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitSeconds);
        done.clear();
        Recording job(done, "a", 20000, c.unitSeconds);
        job.start();
        DeferredCallQueue::run();
        EXPECT_EQ(done.size(), c.units);
        job.stop();
        DeferredCallQueue::run();
    }
}

// After the first slice each takes as long as the event loop took since the slice before
// (a plan painted anew), at least the least time and never past the longest.
TEST_F(TickSlicesTest, LaterSlicesFollowTheEventLoopsTimeWithinTheirBounds)
{
    struct Case {
        double loopSeconds;
        std::size_t units;
    };
    const Case cases[] = {
        {0.01, TickSlices::kLeastUnits},
        {0.4505, 301},
        {5, 334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopSeconds);
        Recording job(done, "a", 20000, 0.0015);
        job.start();
        DeferredCallQueue::run();
        done.clear();
        g_clock.advanceClock(c.loopSeconds);
        DeferredCallQueue::run();
        EXPECT_EQ(done.size(), c.units);
        job.stop();
        DeferredCallQueue::run();
    }
}

TEST_F(TickSlicesTest, LongWorkIsDoneASliceATickFromTheLeastUnitsOn)
{
    const std::size_t units = TickSlices::kLeastUnits * 3;
    Recording job(done, "a", units, 0.001);
    job.start();
    DeferredCallQueue::run();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits);
    EXPECT_TRUE(job.isScheduled());
    EXPECT_GE(ticksUntilDone(job), 1);
    EXPECT_EQ(done.size(), units);
}

// Two jobs share each slice, the one scheduled first first: the second starts only when the
// first is done, and starting it runs nothing of its own.
TEST_F(TickSlicesTest, JobsShareTheSlicesInTheOrderTheyWereScheduled)
{
    Recording first(done, "a", TickSlices::kLeastUnits + 10, 0.001);
    Recording second(done, "b", 20, 0.001);
    first.start();
    DeferredCallQueue::run();
    ASSERT_EQ(done.size(), TickSlices::kLeastUnits);
    second.start();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits);
    ticksUntilDone(second);
    std::vector<std::string> expected(TickSlices::kLeastUnits + 10, "a");
    expected.insert(expected.end(), 20, "b");
    EXPECT_EQ(done, expected);
}

TEST_F(TickSlicesTest, FinishDoesTheRestAtOnceAndLeavesTheSchedule)
{
    Recording job(done, "a", TickSlices::kLeastUnits * 2, 0.001);
    job.start();
    DeferredCallQueue::run();
    job.finish();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits * 2);
    EXPECT_FALSE(job.isScheduled());
    DeferredCallQueue::run();
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits * 2);
}

// A unit that throws is stopped at the event boundary of its tick; the work left still comes.
TEST_F(TickSlicesTest, AUnitThatThrowsLeavesTheRestToTheTicksAfter)
{
    Recording job(done, "a", TickSlices::kLeastUnits * 2, 0.001);
    job.throwWhenLeft = TickSlices::kLeastUnits + TickSlices::kLeastUnits / 2;
    job.start();
    DeferredCallQueue::run();
    ASSERT_TRUE(job.isScheduled());
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits / 2);
    ticksUntilDone(job);
    EXPECT_EQ(job.left(), 0u);
}

// A job started by a slot runs no unit inside the emission: a first unit that throws leaves
// the slots after it theirs.
TEST_F(TickSlicesTest, AJobStartedInAnEmissionLeavesTheOtherSlotsTheirTurn)
{
    Recording job(done, "a", 10);
    job.throwWhenLeft = 9;
    Signal<void()> loaded;
    bool otherSlotRan = false;
    loaded.connect([&job] { job.start(); });
    loaded.connect([&otherSlotRan] { otherSlotRan = true; });
    loaded.emit();
    EXPECT_TRUE(otherSlotRan);
    EXPECT_TRUE(done.empty());
    ticksUntilDone(job);
    EXPECT_EQ(done.size(), 10u);
}

TEST_F(TickSlicesTest, AJobEndedWhileScheduledIsLeftOut)
{
    Recording kept(done, "b", 10);
    {
        Recording ended(done, "a", TickSlices::kLeastUnits * 3, 0.001);
        ended.start();
        kept.start();
        DeferredCallQueue::run();
        ASSERT_EQ(kept.left(), 10u);
    }
    ticksUntilDone(kept);
    EXPECT_EQ(done.size(), TickSlices::kLeastUnits + 10);
    EXPECT_EQ(done.back(), "b");
}

// A unit that takes its own job out of the schedule, stopping it or doing the rest at once,
// is the last one a slice runs of it; the slice goes on with the job behind it.
TEST_F(TickSlicesTest, AUnitThatTakesItsJobOutOfTheScheduleIsItsLastInTheSlice)
{
    for (const bool finishing : {false, true}) {
        SCOPED_TRACE(finishing ? "finished" : "stopped");
        done.clear();
        Recording leaving(done, "a", 40);
        Recording behind(done, "b", 5);
        leaving.stepWhenLeft = 30;
        leaving.step = [&] { finishing ? leaving.finishHere() : leaving.stop(); };
        leaving.start();
        behind.start();
        DeferredCallQueue::run();
        EXPECT_EQ(leaving.runAfterLeaving, 0);
        EXPECT_FALSE(leaving.isScheduled());
        EXPECT_EQ(leaving.left(), finishing ? 0u : 30u);
        EXPECT_EQ(behind.left(), 0u);
        EXPECT_EQ(done.back(), "b");
    }
}

} // namespace
