#include "foundation/Log.h"

#include "TempAppDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>

TEST(WriteLog, AppendsEachMessageWithLineEndAndEchoesToStandardError)
{
    TempAppDir app;
    testing::internal::CaptureStderr();
    writeLog("%d items", 3);
    writeLog("app is start");
    const std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")), QByteArray("3 items\r\napp is start\r\n"));
    EXPECT_NE(echoed.find("3 items"), std::string::npos);
}

TEST(WriteLog, CutsMessagesAt511Characters)
{
    TempAppDir app;
    const std::string longText(600, 'x');
    writeLog("%s", longText.c_str());
    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")), QByteArray(511, 'x') + "\r\n");
}

TEST(WriteLog, WithoutStateFolderLosesTheMessageQuietly)
{
    TempAppDir app(false);
    writeLog("nowhere to go");
    EXPECT_FALSE(fileExists(app.path("/appState/log.txt")));
}

// A log of a few megabytes goes on in a new file, the one before kept beside it.
TEST(WriteLog, AFullLogFileMakesWayForANewOne)
{
    TempAppDir app;
    // Room for exactly one line of five characters and its line end.
    const QByteArray full(int(kMaxLogFileBytes) - 7, '.');
    ASSERT_TRUE(writeFileBytes(full, app.path("/appState/log.txt")));
    writeLog("first");
    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")), full + "first\r\n");
    EXPECT_FALSE(fileExists(app.path("/appState/log.old.txt")));
    writeLog("second");
    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")), QByteArray("second\r\n"));
    EXPECT_EQ(readFileBytes(app.path("/appState/log.old.txt")), full + "first\r\n");
}

// Within a summary each kind of line (its format) is written a few times and then counted.
TEST(LogSummary, WritesTheFirstLinesOfEachKindAndHowManyThereWere)
{
    TempAppDir app;
    {
        LogSummary summary("test load");
        for (int i = 0; i < 1000; ++i)
            writeLog("element %d skipped", i);
        writeLog("a rare line %s", "once");
        {
            LogSummary inner("inner");
            writeLog("element %d skipped", 1000);
        }
        EXPECT_FALSE(fileExists(app.path("/appState/log.txt")));
    }
    writeLog("after");
    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")),
              QByteArray("element 0 skipped\r\nelement 1 skipped\r\nelement 2 skipped\r\n"
                         "test load: 1001 lines of the kind \"element %d skipped\" in all, the first 3 above\r\n"
                         "a rare line once\r\nafter\r\n"));
}

TEST(GetAppVersion, IsTheBuildVersionEveryTime)
{
    EXPECT_STREQ(getAppVersion(), "2.0.9.1");
    EXPECT_EQ(getAppVersion(), getAppVersion());
}
