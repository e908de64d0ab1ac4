#include "foundation/Log.h"

#include "TempAppDir.h"

#include <QFile>
#include <gtest/gtest.h>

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

TEST(GetAppVersion, IsTheBuildVersionEveryTime)
{
    EXPECT_STREQ(getAppVersion(), "2.0.9.1");
    EXPECT_EQ(getAppVersion(), getAppVersion());
}
