/*
 * Checks that QWorkThread runs its `work` slot once on the worker thread, and that deleting it
 * during the work requests interruption and waits for the end.
 */
#include "foundation/QWorkThread.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <atomic>

TEST(QWorkThread, RunsTheWorkOnceOnTheWorkerThread)
{
    QWorkThread thread;
    int runs = 0;
    QThread* ranOn = nullptr;
    thread.work.connect([&] {
        ++runs;
        ranOn = QThread::currentThread();
    });
    thread.start();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, &thread);
}

TEST(QWorkThread, DeletedWhileRunningStopsTheWorkAndWaitsForIt)
{
    std::atomic<bool> started{false};
    std::atomic<bool> stoppedOnRequest{false};
    std::atomic<bool> finished{false};
    auto* thread = new QWorkThread;
    thread->work.connect([&] {
        started = true;
        // Without a limit, a request that never comes would hang the test instead of failing it.
        const QDeadlineTimer giveUp(10000);
        while (!thread->isInterruptionRequested() && !giveUp.hasExpired())
            QThread::msleep(1);
        stoppedOnRequest = thread->isInterruptionRequested();
        finished = true;
    });
    thread->start();
    const QDeadlineTimer startLimit(10000);
    while (!started && !startLimit.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(started);

    // The slot uses `thread` and this function's locals by reference, so the destructor may return
    // only after the slot has.
    delete thread;
    EXPECT_TRUE(finished);
    EXPECT_TRUE(stoppedOnRequest);
}
