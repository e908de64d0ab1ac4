#include "app/QDomivoApp.h"
#include "app/Startup.h"
#include "app/UpdateCheck.h"
#include "foundation/TempAppDir.h"
#include "support/ChildProcess.h"
#include "support/FakeProgram.h"
#include "support/LoopbackServer.h"
#include "support/MessageBoxAnswer.h"
#include "web/BusyBoxDriver.h"
#include "web/QLoginWidget.h"
#include "web/WebReplies.h"
#include "web/WebTestSupport.h"

#include <QApplication>

namespace {
const QByteArray kVersion209 = R"(<?xml version="1.0" encoding="utf-8"?><Version TotalVersion="209"/>)";

// The check in a program folder of its own, with a recording launcher beside the program
// and a stranger of the same name in the current directory, which must never run.
class UpdateCheckTest : public StandInTest {
protected:
    TempAppDir app;
    FakeProgram launcher{QStringLiteral("DomivoLuancher")};
    FakeProgram stranger{QStringLiteral("DomivoLuancher")};
    QString oldCurrent = QDir::currentPath();

    void SetUp() override
    {
        StandInTest::SetUp();
        QFile::link(launcher.path, app.path("/DomivoLuancher"));
        QDir::setCurrent(stranger.dir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent);
        StandInTest::TearDown();
    }

    void shipVersionFile(const QByteArray& bytes) { writeFileBytes(bytes, app.path("/fversion.dat")); }

    int versionRequests() const
    {
        int count = 0;
        for (const QJsonObject& request : standIn.requests())
            count += request.value("path").toString() == QLatin1String("/v2/get_version.ashx");
        return count;
    }
};
} // namespace

TEST_F(UpdateCheckTest, CasesThatAskNothingAndGoOn)
{
    const struct {
        const char* why;
        QByteArray versionFile;
        const char* scenario;
        bool refused;
        int requests;
    } cases[] = {
        {"no version file: no request at all", {}, "{}", false, 0},
        {"a version file that is not XML counts as none", "TotalVersion=209", "{}", false, 0},
        {"the same version on both sides", kVersion209, R"({"version": "209"})", false, 1},
        {"an HTML error page is a failed check", kVersion209,
         R"({"paths": {"/v2/get_version.ashx": {"fault": "404"}}})", false, 1},
        {"an empty reply is a failed check", kVersion209,
         R"({"paths": {"/v2/get_version.ashx": {"fault": "empty-body"}}})", false, 1},
        {"a refused connection is a failed check", kVersion209, "{}", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(app.path("/fversion.dat"));
        if (!c.versionFile.isEmpty())
            shipVersionFile(c.versionFile);
        ASSERT_TRUE(standIn.setScenario(c.scenario));
        setWebHost(c.refused ? QStringLiteral("127.0.0.1:%1").arg(refusedPort()) : standIn.host());
        const int before = versionRequests();
        MessageBoxAnswer answer(100);
        EXPECT_TRUE(checkForUpdate());
        EXPECT_FALSE(answer.seen().shown);
        EXPECT_EQ(versionRequests() - before, c.requests);
    }
    EXPECT_TRUE(launcher.waitForCalls(1, 300).isEmpty());
}

TEST_F(UpdateCheckTest, EmptyVersionFileSendsNoRequest)
{
    shipVersionFile(QByteArray());
    EXPECT_TRUE(checkForUpdate());
    EXPECT_EQ(versionRequests(), 0);
}

TEST_F(UpdateCheckTest, OtherVersionAsksAndNoGoesOn)
{
    shipVersionFile(kVersion209);
    ASSERT_TRUE(standIn.setScenario(R"({"version": "208"})")); // older on the server asks too
    MessageBoxAnswer answer(5000, QMessageBox::No);
    EXPECT_TRUE(checkForUpdate());
    EXPECT_EQ(answer.seen().title, QStringLiteral("检查新版本"));
    EXPECT_EQ(answer.seen().text, QStringLiteral("程序有新版本，是否要下载更新？"));
    EXPECT_EQ(answer.seen().icon, QMessageBox::Question);
    EXPECT_TRUE(launcher.waitForCalls(1, 300).isEmpty());
}

TEST_F(UpdateCheckTest, YesStartsTheLauncherOnceAndTheRunEndsWithZero)
{
    shipVersionFile(kVersion209);
    ASSERT_TRUE(standIn.setScenario(R"({"version": "210"})"));
    MessageBoxAnswer answer(5000, QMessageBox::Yes);
    EXPECT_EQ(runShell(*QDomivoApp::single()), 0);
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(launcher.waitForCalls(1), QStringList{""}) << "started once, without arguments";
    EXPECT_EQ(launcher.waitForCalls(2, 300).size(), 1);
    EXPECT_TRUE(stranger.waitForCalls(1, 300).isEmpty()) << "the current directory's launcher ran";
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QLoginWidget*>(widget), nullptr) << "no login window after the update";
}

// Yes used to end the program as soon as the launcher was started, so a launcher that
// updated nothing left the user with no program. Start-up goes on unless the launcher says
// that the update is under way; the user hears why from whichever of the two knows.
TEST_F(UpdateCheckTest, YesGoesOnUnlessTheLauncherHasTheUpdateUnderWay)
{
    const struct {
        const char* why;
        const char* launcherEnd; // null: no launcher beside the program
        bool programWarns;
    } cases[] = {
        {"the launcher updated nothing and told the user", "exit 3", false},
        {"the launcher ended in a way of its own", "exit 1", true},
        {"the launcher crashed", "kill -SEGV $$", true},
        {"no launcher beside the program", nullptr, true},
    };
    shipVersionFile(kVersion209);
    ASSERT_TRUE(standIn.setScenario(R"({"version": "210"})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeProgram ending(QStringLiteral("DomivoLuancher"), c.launcherEnd);
        QFile::remove(app.path("/DomivoLuancher"));
        if (c.launcherEnd)
            QFile::link(ending.path, app.path("/DomivoLuancher"));
        MessageBoxAnswer question(5000, QMessageBox::Yes);
        MessageBoxAnswer warning(c.programWarns ? 5000 : 300); // the second box, once the question is answered
        EXPECT_TRUE(checkForUpdate());
        EXPECT_TRUE(question.seen().shown);
        EXPECT_EQ(warning.seen().shown, c.programWarns);
        if (c.programWarns) {
            EXPECT_EQ(warning.seen().icon, QMessageBox::Warning);
            EXPECT_EQ(warning.seen().text, QStringLiteral("更新程序未能开始更新，本次不更新。"));
        }
        if (c.launcherEnd) {
            EXPECT_EQ(ending.waitForCalls(1), QStringList{""}) << "started once, without arguments";
        }
    }
    EXPECT_TRUE(stranger.waitForCalls(1, 300).isEmpty()) << "the current directory's launcher ran";
}

// A slow check used to block before any window existed: nothing showed until it ended. The
// busy box shows while it runs, and its cancel lets start-up go on without a question.
TEST_F(UpdateCheckTest, ASlowCheckShowsTheBusyBoxWhoseCancelGoesOn)
{
    shipVersionFile(kVersion209);
    ASSERT_TRUE(standIn.setScenario(
        R"({"version": "210", "paths": {"/v2/get_version.ashx": {"fault": "delay", "delayMs": 5000}}})"));
    setHttpTimeouts({2, 10});
    BusyBoxDriver driver(1000);
    driver.noteShownBy(1000);
    MessageBoxAnswer question(6000, QMessageBox::No);
    EXPECT_TRUE(checkForUpdate());
    EXPECT_GE(driver.shownAtMs(), 0) << "no window while the check ran";
    EXPECT_TRUE(driver.shownByDeadline()) << "shown at " << driver.shownAtMs() << " ms";
    ASSERT_GE(driver.cancelledAtMs(), 0);
    EXPECT_LT(driver.nowMs() - driver.cancelledAtMs(), 1500);
    EXPECT_FALSE(question.seen().shown);
    EXPECT_TRUE(readFileBytes(app.path("/appState/log.txt")).contains("update check: cancelled"));
    EXPECT_TRUE(launcher.waitForCalls(1, 300).isEmpty());
}

// The check used to follow a redirect to "file:///dev/zero" and read the device until the
// program aborted. In a child with little address space it is a failed check, logged, and
// start-up goes on without a question.
TEST_F(UpdateCheckTest, ARedirectToAnEndlessDeviceIsAFailedCheck)
{
    shipVersionFile(kVersion209);
    LoopbackServer redirecting([](httplib::Server& http) {
        http.Get("/v2/get_version.ashx", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///dev/zero");
        });
    });
    setWebHost(redirecting.host());
    const auto check = [] {
        MessageBoxAnswer answer(100);
        return checkForUpdate() && !answer.seen().shown ? 0 : 1;
    };
    if (addressSpaceLimitUsable()) {
        const ChildOutcome child = runInChild(nullptr, check, 256L * 1024 * 1024, 30);
        ASSERT_TRUE(child.finished);
        EXPECT_EQ(child.result, 0);
    } else {
        // Without the limit the child guards nothing, and under the sanitizers a child forked
        // from this threaded process may stop in the allocator once the check starts its thread.
        EXPECT_EQ(check(), 0);
    }
    EXPECT_TRUE(readFileBytes(app.path("/appState/log.txt")).contains("update check: the version request failed"));
}

TEST(LocalVersion, FirstElementsTotalVersion)
{
    EXPECT_EQ(localVersion(kVersion209), QStringLiteral("209"));
    EXPECT_EQ(localVersion("<a x=\"1\"><b TotalVersion=\"3\"/></a>"), QString()) << "only the first element counts";
    EXPECT_EQ(localVersion("<a TotalVersion=\"\"/>"), QString());
    qlonglong number = 0;
    EXPECT_TRUE(readVersionNumber(QStringLiteral(" 208\r\n"), number));
    EXPECT_EQ(number, 208);
    for (const char* notNumber : {"", "abc", "20 8", "-1", "2.0.9.1", "<html>"})
        EXPECT_FALSE(readVersionNumber(QString::fromLatin1(notNumber), number)) << notNumber;
}
