#include "foundation/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

TEST(AppFilePath, IsProgramFolderWithForwardSlashesThenRelativePath)
{
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absolutePath() + "/data/style.css";
    EXPECT_EQ(appFilePath("/data/style.css"), expected);
    EXPECT_EQ(appFilePath(QStringLiteral("/data/style.css")), expected);
}
