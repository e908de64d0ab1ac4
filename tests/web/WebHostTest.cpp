#include "foundation/Files.h"
#include "web/WebHost.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WebHostTest, TheFirstLineOfTheHostFileReplacesTheBuiltInHost)
{
    const QString builtIn = QStringLiteral(HOMEDESIGN_WEB_HOST);
    struct Case {
        const char* fileText;  // null: no file
        QString host;
    } cases[] = {
        {nullptr, builtIn},
        {"", builtIn},
        {"  192.168.7.20:8080 \r\nsecond line\n", QStringLiteral("192.168.7.20:8080")},
        {"web.example", QStringLiteral("web.example")},
        {"\nlater.example\n", builtIn},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath("appState");
        if (c.fileText) {
            ASSERT_TRUE(writeFileBytes(c.fileText, folder.path() + "/appState/webhost.txt"));
        }
        setAppDir(folder.path());
        EXPECT_EQ(readWebHost(), c.host) << (c.fileText ? c.fileText : "(no file)");
    }
    initAppDir();
}

TEST(WebHostTest, ServiceUrlsLieBelowTheServiceRoot)
{
    setWebHost(QStringLiteral("127.0.0.1:18731"));
    EXPECT_EQ(webServiceUrl("/feedback.ashx"), QStringLiteral("http://127.0.0.1:18731/v2/feedback.ashx"));
}
