#include "MainWindowFixture.h"

#include "support/WebStandIn.h"
#include "web/BusyBoxDriver.h"
#include "web/UsingId.h"
#include "web/WebHost.h"

#include <QJsonObject>

using MainWindowLogout = MainWindowFixture;

TEST_F(MainWindowLogout, SendsTheRequestWithTheClientIdAndCloses)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    setWebHost(standIn.host());
    const QString usingId = getUsingId();

    window->onLogout();

    // Without this flag a log-out that sent nothing would pass, as the loop would check nothing.
    bool logged = false;
    for (const QJsonObject& request : standIn.requests()) {
        if (request.value("path").toString().startsWith("/v2/logout.ashx")) {
            logged = true;
            EXPECT_EQ(request.value("query").toObject().value("usingId").toString(), usingId);
        }
    }
    EXPECT_TRUE(logged);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowLogout, AFailedRequestStillCloses)
{
    setWebHost(QStringLiteral("127.0.0.1:1")); // nothing listens there
    window->onLogout();
    EXPECT_FALSE(window->isVisible());
}

// A slow log-out used to freeze the window until the service answered; cancelled while it
// waits, the log-out does not happen.
TEST_F(MainWindowLogout, ASlowRequestShowsTheBusyBoxAndItsCancelKeepsTheWindow)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start(R"({"paths": {"/v2/logout.ashx": {"fault": "delay", "delayMs": 5000}}})"))
        << standIn.error().toStdString();
    setWebHost(standIn.host());
    BusyBoxDriver driver(1000);
    window->onLogout();
    EXPECT_GE(driver.shownAtMs(), 0);
    EXPECT_GE(driver.cancelledAtMs(), 0);
    // The answer is held back 5000 ms, so a reading under 3000 shows the cancel ended the wait.
    EXPECT_LT(driver.nowMs(), 3000);
    EXPECT_TRUE(window->isVisible());
}
