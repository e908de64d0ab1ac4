#include "WebTestSupport.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TempAppDir.h"
#include "support/BlankPng.h"
#include "support/ChildProcess.h"
#include "support/MessageBoxAnswer.h"
#include "web/QLoginWidget.h"
#include "widgets/QAdWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <cstdio>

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

    EXPECT_FALSE(login.window.qrButton()->icon().isNull()) << "the PNG becomes the button's icon";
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
        ASSERT_TRUE(runUntil([&] { return requestsTo(standIn, "/get_auth_data.ashx").size() > before; }));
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

TEST_F(LoginTest, FailedQrRequestSaysSoOnceAndDoesNotPoll)
{
    setWebHost(QStringLiteral("127.0.0.1:%1").arg(refusedPort()));
    LoginRun login;
    MessageBoxAnswer answer;
    login.window.requestLoginQr();
    runUntil([&] { return answer.seen().shown; }, 5000);
    EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(answer.seen().title, QStringLiteral("错误"));
    EXPECT_EQ(answer.seen().text, QStringLiteral("请求服务器失败，请确认你的计算机正确连接互联网"));
    EXPECT_EQ(login.window.pollTimer(), nullptr);
    EXPECT_TRUE(login.window.isVisible());
}

// A QR reply of 260 KB that declares 8192 pixels a side used to become a 256 MiB picture;
// its header alone refuses it, before any pixel memory, and the polling goes on.
TEST_F(LoginTest, AHugeQrPictureIsRefusedBeforeItsPixelsAreRead)
{
    const QByteArray huge = blankPng(8192, 8192);
    const ChildOutcome child = runInChild([] { QLoginWidget().onQrReply(blankPng(200, 200), false); },
                                          [&] {
                                              QLoginWidget window;
                                              window.onQrReply(huge, false);
                                              return window.qrButton()->icon().isNull() && window.pollTimer() ? 0 : 1;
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleAds(), 0);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QAdWidget*>(widget), nullptr) << "the popup that never came does not linger";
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
    EXPECT_EQ(visibleAds(), 1);
    login.window.showAdWidget(login.window.adImage, login.window.adUrl);
    EXPECT_EQ(visibleAds(), 1) << "not a second time the same day";
    EXPECT_EQ(requestsTo(standIn, "/ad.png").size(), 1);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QAdWidget*>(widget))
            widget->close();
    }
}
