#include "BusyBoxDriver.h"
#include "WebTestSupport.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TempAppDir.h"
#include "support/BlankPng.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/MessageBoxAnswer.h"
#include "web/QLoginWidget.h"
#include "widgets/QAdWidget.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
// A login window as the start-up makes it: the callback counts and closes the window.
struct LoginRun {
    QLoginWidget window;
    int successes = 0;
    LoginRun()
    {
        window.successCallback = [this] {
            ++successes;
            window.close();
        };
        window.show();
    }
};

// Runs the event loop, and the deferred calls as the application tick would, until done
// says so or timeoutMs passed.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        DeferredCallQueue::run();
    }
    return done();
}

// Runs the event loop, but not the deferred calls, until the window's request has been
// answered.
bool answered(const QLoginWidget& window, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (window.pendingCall() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !window.pendingCall();
}

QList<QJsonObject> requestsTo(const WebStandIn& standIn, const QString& endpoint)
{
    QList<QJsonObject> found;
    for (const QJsonObject& request : standIn.requests()) {
        if (request.value("path").toString().startsWith("/v2" + endpoint))
            found.append(request);
    }
    return found;
}

int visibleAds()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<QAdWidget*>(widget) && widget->isVisible();
    return count;
}

class LoginTest : public StandInTest {
protected:
    TempAppDir app;
};
} // namespace

TEST_F(LoginTest, QrCodeThenTwoWaitingPollsThenSuccessCallsBackOnceAndCloses)
{
    ASSERT_TRUE(standIn.setScenario(R"({"qr": "png", "waitingPolls": 2})"));
    LoginRun login;
    login.window.requestLoginQr();

    ASSERT_TRUE(answered(login.window));
    EXPECT_FALSE(login.window.qrButton()->icon().isNull()) << "the PNG becomes the button's icon";
    EXPECT_TRUE(login.window.qrButton()->text().isEmpty()) << "the wait text is gone";
    ASSERT_NE(login.window.pollTimer(), nullptr);
    EXPECT_TRUE(login.window.pollTimer()->isActive());
    EXPECT_EQ(login.window.pollTimer()->interval(), 1000);
    EXPECT_FALSE(login.window.pollTimer()->isSingleShot());

    ASSERT_TRUE(runUntil([&] { return login.successes > 0; }));
    runUntil([] { return false; }, 1500); // no poll and no second callback afterwards
    EXPECT_EQ(login.successes, 1);
    EXPECT_FALSE(login.window.isVisible());
    EXPECT_FALSE(login.window.pollTimer()->isActive());

    const QList<QJsonObject> qr = requestsTo(standIn, "/get_login_qr.ashx");
    const QList<QJsonObject> polls = requestsTo(standIn, "/get_auth_data.ashx");
    ASSERT_EQ(qr.size(), 1);
    EXPECT_EQ(polls.size(), 3);
    const QJsonObject query = polls.last().value("query").toObject();
    EXPECT_EQ(query.value("usingId").toString(), login.window.usingId);
    EXPECT_EQ(query.value("usingId").toString().size(), 38);
    EXPECT_EQ(query.value("mac").toString(), qr.first().value("query").toObject().value("mac").toString());
    EXPECT_EQ(query.value("autoLogin").toString(), QStringLiteral("false"));
    EXPECT_EQ(query.value("fileVer").toString(), QStringLiteral("2.0.9.1"));
}

TEST_F(LoginTest, AutoReplyPollsOnTheNextTickAndAWaitingAnswerKeepsPolling)
{
    ASSERT_TRUE(standIn.setScenario(R"({"waitingPolls": 1})"));
    LoginRun login;
    login.window.autoLoginBox()->setChecked(true);
    login.window.requestLoginQr();
    ASSERT_TRUE(answered(login.window));
    EXPECT_TRUE(login.window.qrButton()->icon().isNull()) << "no code is shown";
    EXPECT_EQ(login.window.pollTimer(), nullptr);
    EXPECT_TRUE(requestsTo(standIn, "/get_auth_data.ashx").isEmpty()) << "the first poll waits for the tick";

    ASSERT_TRUE(runUntil([&] { return login.successes > 0; }));
    EXPECT_EQ(login.successes, 1);
    const QList<QJsonObject> polls = requestsTo(standIn, "/get_auth_data.ashx");
    ASSERT_EQ(polls.size(), 2);
    EXPECT_EQ(polls.first().value("query").toObject().value("autoLogin").toString(), QStringLiteral("true"));
}

TEST_F(LoginTest, UnreadablePollRepliesAreRetriedLikeTransportFailures)
{
    for (const char* fault : {"empty-body", "malformed-xml", "404", "close"}) {
        SCOPED_TRACE(fault);
        const QString scenario = QStringLiteral(R"({"paths": {"/v2/get_auth_data.ashx": {"fault": "%1"}}})").arg(fault);
        ASSERT_TRUE(standIn.setScenario(scenario.toUtf8()));
        const int before = requestsTo(standIn, "/get_auth_data.ashx").size();
        LoginRun login;
        login.window.requestLoginQr(); // "auto": no timer yet
        ASSERT_TRUE(runUntil([&] {
            return requestsTo(standIn, "/get_auth_data.ashx").size() > before && !login.window.pendingCall();
        }));
        ASSERT_NE(login.window.pollTimer(), nullptr);
        EXPECT_TRUE(login.window.pollTimer()->isActive()) << "polling goes on";
        EXPECT_EQ(login.successes, 0);

        ASSERT_TRUE(standIn.setScenario("{}"));
        EXPECT_TRUE(runUntil([&] { return login.successes == 1; }));
    }
}

TEST_F(LoginTest, UnknownStateEndsPolling)
{
    // A state the window does not know stops the polls; the window stays for the user.
    LoginRun login;
    login.window.onLoginStateReply("<auth State=\"expired\"/>", false);
    EXPECT_EQ(login.successes, 0);
    EXPECT_EQ(login.window.pollTimer(), nullptr);
    EXPECT_TRUE(login.window.isVisible());
}

// A failed QR request used to leave the window without code and without a way to ask again;
// an answer with an error status used to pass for a code, an empty one.
TEST_F(LoginTest, FailedQrRequestSaysSoOnceAndTheCodesPlaceAsksAgain)
{
    for (const char* fault : {"refused", "500", "404"}) {
        SCOPED_TRACE(fault);
        const bool refused = QByteArray(fault) == "refused";
        const QString scenario =
            QStringLiteral(R"({"qr": "png", "paths": {"/v2/get_login_qr.ashx": {"fault": "%1"}}})").arg(fault);
        ASSERT_TRUE(standIn.setScenario(refused ? QByteArray("{}") : scenario.toUtf8()));
        setWebHost(refused ? QStringLiteral("127.0.0.1:%1").arg(refusedPort()) : standIn.host());
        const int before = requestsTo(standIn, "/get_login_qr.ashx").size();
        LoginRun login;
        MessageBoxAnswer answer;
        login.window.requestLoginQr();
        runUntil([&] { return answer.seen().shown; }, 5000);
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
        EXPECT_EQ(answer.seen().title, QStringLiteral("错误"));
        EXPECT_EQ(answer.seen().text, QStringLiteral("请求服务器失败，请确认你的计算机正确连接互联网"));
        EXPECT_EQ(login.window.pollTimer(), nullptr);
        EXPECT_TRUE(login.window.isVisible());
        EXPECT_EQ(login.window.qrButton()->text(), QStringLiteral("获取二维码失败\n点击这里重试"));

        ASSERT_TRUE(standIn.setScenario(R"({"qr": "png"})"));
        setWebHost(standIn.host());
        login.window.qrButton()->click();
        ASSERT_TRUE(runUntil([&] { return login.successes == 1; }));
        EXPECT_FALSE(login.window.qrButton()->icon().isNull());
        EXPECT_EQ(requestsTo(standIn, "/get_login_qr.ashx").size(), before + (refused ? 1 : 2));
    }
}

// A slow QR request used to block the GUI thread: the window stayed unpainted for as long as
// the service took. It shows that the code is coming, without a busy box of its own.
TEST_F(LoginTest, ASlowQrRequestLeavesTheWindowUsableAndSaysTheCodeIsComing)
{
    ASSERT_TRUE(standIn.setScenario(R"({"qr": "png", "paths": {"/v2/get_login_qr.ashx": {"fault": "delay", "delayMs": 3000}}})"));
    setHttpTimeouts({2, 10});
    BusyBoxDriver busyBox;
    LoginRun login;
    QElapsedTimer clock;
    clock.start();
    login.window.requestLoginQr();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(login.window.qrButton()->text(), QStringLiteral("正在获取二维码……"));
    login.window.qrButton()->click(); // no second request while one is under way

    ASSERT_TRUE(runUntil([&] { return login.successes == 1; }));
    EXPECT_GE(clock.elapsed(), 2500);
    EXPECT_EQ(busyBox.shownAtMs(), -1);
    EXPECT_EQ(requestsTo(standIn, "/get_login_qr.ashx").size(), 1);
}

// Closing the window during the QR request used to wait for the request; now it ends it.
TEST_F(LoginTest, ClosingTheWindowEndsTheRequestUnderWayAtOnce)
{
    ASSERT_TRUE(standIn.setScenario(R"({"paths": {"/v2/get_login_qr.ashx": {"fault": "delay", "delayMs": 20000}}})"));
    setHttpTimeouts({2, 30});
    MessageBoxAnswer noBox(3000);
    LoginRun login;
    login.window.requestLoginQr();
    ASSERT_TRUE(runUntil([&] { return !requestsTo(standIn, "/get_login_qr.ashx").isEmpty(); }));
    QElapsedTimer clock;
    clock.start();
    login.window.close();
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(login.window.pendingCall(), nullptr);
    runUntil([] { return false; }, 1500);
    EXPECT_FALSE(noBox.seen().shown);
    EXPECT_EQ(login.window.pollTimer(), nullptr);
    EXPECT_TRUE(requestsTo(standIn, "/get_auth_data.ashx").isEmpty());
}

// A reply with a status of success and no code in it (an empty body, a 204, a part of a
// picture, a page) used to leave the code's place empty, with no message and no way to ask
// again. It fails as a failed request does, and a click asks again.
TEST_F(LoginTest, AnAnswerThatHoldsNoCodeIsAFailureThatCanBeRetried)
{
    const QByteArray code = blankPng(200, 200);
    struct Answer {
        int status;
        QByteArray body;
    };
    std::mutex mutex;
    Answer answer;
    LoopbackServer server{[&](httplib::Server& http) {
        http.Get("/v2/get_login_qr.ashx", [&](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard<std::mutex> lock(mutex);
            response.status = answer.status;
            if (answer.status == 206)
                response.set_header("Content-Range", QStringLiteral("bytes 0-%1/%2")
                                                         .arg(answer.body.size() - 1)
                                                         .arg(code.size())
                                                         .toStdString());
            response.set_content(answer.body.toStdString(), "image/png");
        });
        http.Get("/v2/get_auth_data.ashx", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<auth State=\"waiting\"/>", "text/xml");
        });
    }};
    setWebHost(server.host());
    const Answer cases[] = {
        {200, QByteArray()},
        {200, "<html><body>扫码登录</body></html>"},
        {200, code.left(code.size() / 2)},
        {204, QByteArray()},
        {206, code.left(64)},
    };
    for (const Answer& noCode : cases) {
        SCOPED_TRACE(std::to_string(noCode.status) + " with " + std::to_string(noCode.body.size()) + " bytes");
        {
            const std::lock_guard<std::mutex> lock(mutex);
            answer = noCode;
        }
        LoginRun login;
        MessageBoxAnswer box;
        login.window.requestLoginQr();
        ASSERT_TRUE(answered(login.window));
        runUntil([&] { return box.seen().shown; }, 5000);
        ASSERT_TRUE(box.seen().shown) << "nothing told the user";
        EXPECT_EQ(box.seen().icon, QMessageBox::Critical);
        EXPECT_EQ(box.seen().title, QStringLiteral("错误"));
        EXPECT_EQ(box.seen().text, QStringLiteral("服务器没有返回可用的二维码，请稍后点击重试"));
        EXPECT_TRUE(login.window.qrButton()->icon().isNull());
        EXPECT_EQ(login.window.qrButton()->text(), QStringLiteral("获取二维码失败\n点击这里重试"));
        EXPECT_EQ(login.window.pollTimer(), nullptr) << "no poll for a code nobody could scan";

        {
            const std::lock_guard<std::mutex> lock(mutex);
            answer = {200, code};
        }
        login.window.qrButton()->click();
        ASSERT_TRUE(answered(login.window));
        EXPECT_FALSE(login.window.qrButton()->icon().isNull()) << "the retry shows the code";
        EXPECT_TRUE(login.window.qrButton()->text().isEmpty());
        ASSERT_NE(login.window.pollTimer(), nullptr);
        EXPECT_TRUE(login.window.pollTimer()->isActive());
        login.window.close();
    }
}

// A QR reply of 260 KB that declares 8192 pixels a side used to become a 256 MiB picture;
// its header alone refuses it, before any pixel memory, and the code's place offers to ask
// again.
TEST_F(LoginTest, AHugeQrPictureIsRefusedBeforeItsPixelsAreRead)
{
    const QByteArray huge = blankPng(8192, 8192);
    // The warm-up's code is small enough to be turned into a pixmap on this thread alone: a
    // larger one goes to Qt's thread pool, whose threads a forked child does not have when the
    // test program started them before.
    const ChildOutcome child = runInChild([] { QLoginWidget().onQrReply(blankPng(32, 32), false); },
                                          [&] {
                                              QLoginWidget window;
                                              MessageBoxAnswer box;
                                              window.onQrReply(huge, false);
                                              return window.qrButton()->icon().isNull() && !window.pollTimer()
                                                             && box.seen().shown
                                                         ? 0
                                                         : 1;
                                          });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
    std::printf("peak memory growth showing an 8192-pixel QR code: %ld KiB\n", child.peakGrowthKb);
}

// The picture's address comes from the login reply: one that names a local file is refused
// like a failed fetch, and no popup shows the file.
TEST_F(LoginTest, AnAdPictureAtALocalAddressIsNeverShown)
{
    const QString picture = app.path("/ad.png");
    ASSERT_TRUE(writeFileBytes(blankPng(40, 30), picture));
    QLoginWidget window;
    window.showAdWidget(QUrl::fromLocalFile(picture).toString(), QString());
    const auto ads = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<QAdWidget*>(widget) != nullptr;
        return count;
    };
    EXPECT_TRUE(runUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ads() == 0;
    })) << "the popup that never came does not linger";
    EXPECT_EQ(visibleAds(), 0);
}

TEST_F(LoginTest, SuccessKeepsTheAdAndTheAdShowsOnceADay)
{
    ASSERT_TRUE(standIn.setScenario(R"({"ad": true})"));
    LoginRun login;
    login.window.requestLoginQr();
    ASSERT_TRUE(runUntil([&] { return login.successes > 0; }));
    EXPECT_EQ(login.window.adImage, standIn.url("/v2/ad.png"));
    EXPECT_EQ(login.window.adUrl, standIn.url("/v2/ad.htm"));

    login.window.showAdWidget(login.window.adImage, login.window.adUrl);
    EXPECT_TRUE(runUntil([] { return visibleAds() == 1; }));
    login.window.showAdWidget(login.window.adImage, login.window.adUrl);
    runUntil([] { return false; }, 500);
    EXPECT_EQ(visibleAds(), 1) << "not a second time the same day";
    EXPECT_EQ(requestsTo(standIn, "/ad.png").size(), 1);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QAdWidget*>(widget))
            widget->close();
    }
}

// The advertising picture used to be fetched on the GUI thread right after the main window
// came up: a slow picture froze the new window. The popup now comes once the picture is there.
TEST_F(LoginTest, ASlowAdPictureDoesNotHoldTheProgram)
{
    ASSERT_TRUE(standIn.setScenario(R"({"paths": {"/v2/ad.png": {"fault": "delay", "delayMs": 3000}}})"));
    setHttpTimeouts({2, 10});
    QLoginWidget window;
    QElapsedTimer clock;
    clock.start();
    window.showAdWidget(standIn.url("/v2/ad.png"), standIn.url("/v2/ad.htm"));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(visibleAds(), 0);
    EXPECT_TRUE(runUntil([] { return visibleAds() == 1; }));
    EXPECT_GE(clock.elapsed(), 2500);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QAdWidget*>(widget))
            widget->close();
    }
}

// Logging in is written 登录 in every text of the window, as everywhere else in the program.
TEST_F(LoginTest, TheWindowWritesLoggingInOneWay)
{
    QLoginWidget window;
    QStringList texts{window.windowTitle()};
    for (QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("用户登录"));
    EXPECT_EQ(window.autoLoginBox()->text(), QStringLiteral("自动登录"));
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("登陆"))) << text.toStdString();
}
