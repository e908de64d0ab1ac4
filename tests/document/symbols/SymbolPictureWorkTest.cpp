// Pictures of symbol drawings are made on worker threads and come to the GUI thread with the
// request they were asked by; work dropped stops at the worker's next question and never comes.
#include "document/symbols/SymbolPictureWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using Picture = SymbolPictureWork::Picture;

TEST(SymbolPictureWork, EachPictureComesThroughTheEventLoopWithItsRequest)
{
    std::map<std::uint64_t, int> delivered;
    bool onGuiThread = true;
    SymbolPictureWork work("test picture made", 2, [&](std::uint64_t request, Picture picture) {
        delivered[request] = picture.image.width();
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::map<std::uint64_t, int> asked;
    for (const int width : {3, 5, 7, 9})
        asked[work.ask([width](const std::function<bool()>&) {
            return std::optional(Picture{QImage(width, 1, QImage::Format_ARGB32)});
        })] = width;
    ASSERT_EQ(asked.size(), 4u) << "a number for each request";
    // Four tiny pictures: only a fault takes a minute.
    const QDeadlineTimer deadline(60000);
    while (delivered.size() < asked.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(delivered, asked);
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(work.made(), 4u);
}

// Whether the work is dropped or ends, a picture being made stops at once; one its maker gives
// all the same is never delivered.
TEST(SymbolPictureWork, DroppedWorkStopsAtOnceAndNeverComes)
{
    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "the work ends" : "the work is dropped");
        int delivered = 0;
        auto work = std::make_unique<SymbolPictureWork>("test picture made", 1,
                                                        [&](std::uint64_t, Picture) { ++delivered; });
        QSemaphore started;
        std::atomic<bool> stopped{false};
        work->ask([&](const std::function<bool()>& current) {
            started.release();
            // Drawing for as long as the picture is wanted: only a fault reaches the minute.
            const QDeadlineTimer deadline(60000);
            while (current() && !deadline.hasExpired())
                QThread::msleep(1);
            stopped = !current();
            return std::optional(Picture{QImage(1, 1, QImage::Format_ARGB32)});
        });
        ASSERT_TRUE(started.tryAcquire(1, 60000));
        if (ends) {
            work.reset();
        } else {
            work->dropAll();
            work->finish();
        }
        EXPECT_TRUE(stopped);
        QCoreApplication::processEvents();
        EXPECT_EQ(delivered, 0);
    }
}
