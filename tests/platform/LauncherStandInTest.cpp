#include "foundation/Files.h"
#include "platform/LauncherStandIn.h"
#include "support/MessageBoxAnswer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The stand-in copied into its own program folder (it files reports beside itself).
struct InstalledLauncher {
    QTemporaryDir dir;
    QString program = dir.filePath("DomivoLuancher");
    InstalledLauncher() { QFile::copy(QCoreApplication::applicationDirPath() + "/DomivoLuancher", program); }

    int run(const QStringList& arguments, QByteArray* output = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        if (output)
            *output = process.readAllStandardOutput();
        return process.exitCode();
    }
};
} // namespace

// The user of a desktop program sees no terminal; a line on standard output reaches
// nobody, so the user must be told in a window, which stays until they close it.
TEST(LauncherStandIn, WithoutArgumentsItWaitsOnAWindow)
{
    InstalledLauncher launcher;
    QProcess process;
    process.start(launcher.program, QStringList());
    ASSERT_TRUE(process.waitForStarted(5000));
    EXPECT_FALSE(process.waitForFinished(1500)) << "it ended without waiting for the user";
    EXPECT_TRUE(process.readAllStandardOutput().contains("no update source is configured"));
    process.kill();
    process.waitForFinished(5000);
}

TEST(LauncherStandIn, TheWindowSaysWhyNothingWasUpdatedAndReturnsOnceClosed)
{
    MessageBoxAnswer answer;
    tellNoUpdateSource();
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(answer.seen().icon, QMessageBox::Information);
    EXPECT_EQ(answer.seen().title, QStringLiteral("检查新版本"));
    EXPECT_EQ(answer.seen().text, QStringLiteral("未配置更新来源，无法下载新版本，本次不更新。"));
    // The launcher carries no catalogue of Qt's Chinese texts, and its button used to read "OK".
    EXPECT_EQ(answer.seen().buttons, QStringList{QStringLiteral("确定")});
}

TEST(LauncherStandIn, UpdmpFilesACopyUnderCrashReports)
{
    InstalledLauncher launcher;
    QTemporaryDir elsewhere;
    const QString report = elsewhere.filePath("VELL_20180307-090502_2.0.9.1.dmp");
    writeFileBytes("report text", report);
    EXPECT_EQ(launcher.run({"updmp", report}), 0);
    EXPECT_EQ(readFileBytes(launcher.dir.filePath("appState/crashreports/VELL_20180307-090502_2.0.9.1.dmp")),
              QByteArray("report text"));
    EXPECT_EQ(readFileBytes(report), QByteArray("report text")) << "the original stays";

    EXPECT_NE(launcher.run({"updmp", elsewhere.filePath("missing.log")}), 0);
}
