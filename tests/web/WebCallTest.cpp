#include "BusyBoxDriver.h"
#include "WebTestSupport.h"

#include "web/WebCall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

class WebCallTest : public StandInTest {
protected:
    // The logout path answers "ok"; the scenario slows it down.
    void slowLogout(const char* fault)
    {
        ASSERT_TRUE(standIn.setScenario(QByteArray(R"({"paths":{"/v2/logout.ashx":)") + fault + "}}"));
    }
};

} // namespace

TEST_F(WebCallTest, AQuickRequestShowsNoBoxAndHandsItsReplyToTheGuiThread)
{
    BusyBoxDriver driver;
    QObject receiver;
    Qt::HANDLE handlerThread = nullptr;
    bool waitCursorInHandler = true;
    QByteArray body;
    EXPECT_TRUE(webGet(&receiver, "/logout.ashx", [&](QByteArray reply, bool isError) {
        handlerThread = QThread::currentThreadId();
        // A handler that shows a box must not show it under the wait cursor.
        waitCursorInHandler = QGuiApplication::overrideCursor() != nullptr;
        body = reply;
        EXPECT_FALSE(isError);
    }));
    EXPECT_EQ(body, QByteArray("ok"));
    EXPECT_EQ(handlerThread, QThread::currentThreadId());
    EXPECT_FALSE(waitCursorInHandler);
    EXPECT_EQ(driver.shownAtMs(), -1);
}

TEST_F(WebCallTest, ASlowRequestKeepsTimersTickingAndShowsTheBusyBoxAfterHalfASecond)
{
    setHttpTimeouts({5, 5});
    slowLogout(R"({"fault":"delay","delayMs":3000})");
    BusyBoxDriver driver;
    driver.noteShownBy(1500);
    int ticks = 0;
    bool waitCursor = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        waitCursor = waitCursor
                     || (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    ticker.start(50);
    QByteArray body;
    EXPECT_TRUE(webGet(nullptr, "/logout.ashx", [&body](QByteArray reply, bool) { body = reply; }));
    EXPECT_EQ(body, QByteArray("ok"));
    // Three seconds at 50 ms: a GUI thread that blocked would have seen no tick at all.
    EXPECT_GT(ticks, 30);
    EXPECT_TRUE(waitCursor) << "the wait showed no wait cursor";
    EXPECT_GE(driver.shownAtMs(), kBusyBoxDelayMs - 50);
    EXPECT_TRUE(driver.shownByDeadline()) << "shown at " << driver.shownAtMs() << " ms";
    ASSERT_NE(driver.lastBox(), nullptr);
}

TEST_F(WebCallTest, CancelEndsATrickledDownloadAtOnceWithoutAReply)
{
    // Four kilobytes at 100 bytes a second would take 40 s.
    ASSERT_TRUE(standIn.seedModel("slow", "sym", QByteArray(4096, 'z')));
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/shared/1/model.zip":{"fault":"trickle","bytes":100}}})"));
    BusyBoxDriver driver(800);
    bool handled = false;
    EXPECT_FALSE(webGet(nullptr, "/shared/1/model.zip", [&handled](QByteArray, bool) { handled = true; }));
    EXPECT_FALSE(handled);
    ASSERT_GE(driver.cancelledAtMs(), 0);
    EXPECT_LT(driver.nowMs() - driver.cancelledAtMs(), 1000);
}

TEST_F(WebCallTest, CancelEndsATrickledUploadAtOnce)
{
    ASSERT_TRUE(standIn.setScenario(R"({"paths":{"/v2/feedback.ashx":{"fault":"trickle","bytes":1}}})"));
    BusyBoxDriver driver(800);
    HttpPostForm form("/feedback.ashx");
    form.addField("content", "slow");
    form.addField("usingId", "{id}");
    bool handled = false;
    EXPECT_FALSE(webPost(nullptr, form, [&handled](QByteArray) { handled = true; }));
    EXPECT_FALSE(handled);
    ASSERT_GE(driver.cancelledAtMs(), 0);
    EXPECT_LT(driver.nowMs() - driver.cancelledAtMs(), 1000);
}

TEST_F(WebCallTest, AReceiverDestroyedDuringTheWaitGetsNothing)
{
    slowLogout(R"({"fault":"delay","delayMs":700})");
    auto* receiver = new QObject;
    QTimer::singleShot(200, receiver, [receiver] { receiver->deleteLater(); });
    bool handled = false;
    EXPECT_FALSE(webGet(receiver, "/logout.ashx", [&handled](QByteArray, bool) { handled = true; }));
    EXPECT_FALSE(handled);
}

// A request still running when the event loop ends would go on using the program while it
// goes down: the end of the loop ends it, and its reply never comes.
TEST_F(WebCallTest, ARequestStillRunningWhenTheEventLoopEndsEndsWithIt)
{
    slowLogout(R"({"fault":"delay","delayMs":20000})");
    setHttpTimeouts({2, 30});
    QObject receiver;
    bool handled = false;
    WebCall* call = startWebGet(&receiver, "/logout.ashx", [&handled](QByteArray, bool) { handled = true; });
    QTimer::singleShot(300, QCoreApplication::instance(), &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::exec();
    EXPECT_TRUE(call->hasReturned());
    EXPECT_FALSE(call->ranToEnd());
    EXPECT_LT(clock.elapsed(), 1500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(handled);
}
