/*
 * Checks that the application's 16 ms tick runs the calls posted to DeferredCallQueue: in posting
 * order while the timer is active, and not at all while it is stopped.
 */
#include "app/QDomivoApp.h"
#include "foundation/DeferredCallQueue.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Runs the event loop for about ms milliseconds.
void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

TEST(QDomivoApp, TickRunsPostedCallsInOrderAndStopsForGood)
{
    QDomivoApp* app = QDomivoApp::single();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->tickTimer()->interval(), 16);
    EXPECT_TRUE(app->tickTimer()->isActive());

    std::vector<int> ran;
    DeferredCallQueue::post([&] { ran.push_back(1); });
    DeferredCallQueue::post([&] { ran.push_back(2); });
    // 100 ms leaves room for about six ticks of 16 ms, so one late tick does no harm.
    runEventsFor(100);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    app->stopTickTimer();
    DeferredCallQueue::post([&] { ran.push_back(3); });
    runEventsFor(100);
    EXPECT_EQ(ran.size(), 2u) << "no deferred call runs once the tick has stopped";

    // The call posted during the stop was kept in the queue and runs now. The restart also leaves
    // the tick running for tests that follow in the same process.
    app->startTickTimer();
    runEventsFor(100);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}
