#include "foundation/DeferredCallQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::vector<std::string> calls;

void record(const std::string& name)
{
    calls.push_back(name);
}

struct Listener {
    void onTick() { record("member"); }
};

class DeferredCallQueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeferredCallQueue::run();
        DeferredCallQueue::run();
        calls.clear();
    }
};
} // namespace

TEST_F(DeferredCallQueueTest, RunsEachPostedCallOnceInPostingOrder)
{
    Listener listener;
    DeferredCallQueue::post([] { record("A"); });
    DeferredCallQueue::postSlot(DeferredCallQueue::Slot(&listener, &Listener::onTick));
    DeferredCallQueue::post([] { record("B"); });
    EXPECT_TRUE(calls.empty());

    DeferredCallQueue::run();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "member", "B"}));

    calls.clear();
    DeferredCallQueue::run();
    EXPECT_TRUE(calls.empty());
}

TEST_F(DeferredCallQueueTest, CallPostedWhileRunningWaitsOneTickAheadOfLaterPosts)
{
    DeferredCallQueue::post([] {
        record("A");
        DeferredCallQueue::post([] { record("posted by A"); });
    });
    DeferredCallQueue::post([] { record("B"); });

    DeferredCallQueue::run();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    DeferredCallQueue::post([] { record("posted between ticks"); });
    calls.clear();
    DeferredCallQueue::run();
    EXPECT_EQ(calls, (std::vector<std::string>{"posted by A", "posted between ticks"}));

    calls.clear();
    DeferredCallQueue::run();
    EXPECT_TRUE(calls.empty());
}

TEST_F(DeferredCallQueueTest, RunFromInsideARunningCallDoesNothing)
{
    DeferredCallQueue::post([] {
        record("A");
        DeferredCallQueue::run();
        record("A done");
    });
    DeferredCallQueue::post([] { record("B"); });

    DeferredCallQueue::run();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A done", "B"}));

    calls.clear();
    DeferredCallQueue::run();
    EXPECT_TRUE(calls.empty());
}

// A call that throws must neither take the calls behind it down with it nor leave the queue
// believing it still runs, which would park every later call for good.
TEST_F(DeferredCallQueueTest, CallThatThrowsIsStoppedAndTheOthersStillRun)
{
    DeferredCallQueue::post([] { record("A"); });
    DeferredCallQueue::post([] {
        record("throws");
        DeferredCallQueue::post([] { record("posted by the failing call"); });
        throw std::runtime_error("decoding failed");
    });
    DeferredCallQueue::post([] { record("B"); });

    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(DeferredCallQueue::run());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "throws", "B"}));
    EXPECT_NE(log.find("deferred call: decoding failed"), std::string::npos) << log;

    calls.clear();
    DeferredCallQueue::post([] { record("next tick"); });
    DeferredCallQueue::run();
    EXPECT_EQ(calls, (std::vector<std::string>{"posted by the failing call", "next tick"}));
}
