#include "foundation/Files.h"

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

TEST(LauncherStandIn, WithoutArgumentsSaysThereIsNoUpdateSource)
{
    InstalledLauncher launcher;
    QByteArray output;
    EXPECT_EQ(launcher.run({}, &output), 0);
    EXPECT_TRUE(output.contains("no update source is configured")) << output.toStdString();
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
