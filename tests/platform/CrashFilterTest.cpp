/*
 * Runs a separate program that crashes on request and checks what its crash handling leaves
 * behind: a report in the current directory, and calls to a crash box and a launcher in the
 * program directory. Both are fakes that record their arguments. The crash happens in a child
 * process, so the test outlives it and can read the report afterwards. A launcher must be linked
 * into the program directory before run, and its calls are waited for, since they may arrive after
 * the probe has ended.
 */
#include "foundation/Files.h"
#include "support/FakeProgram.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// A run of the crash probe: its current directory, its program directory with a recording
// crash box, and recording launchers where the test puts them.
struct CrashRun {
    QTemporaryDir programDir;
    FakeProgram box{QStringLiteral("DomivoCrashBox")};
    QDateTime started;
    QDateTime ended;
    QProcess process;

    CrashRun()
    {
        // The link gives the probe a crash box under the expected name, while the calls are
        // recorded by the fake it points to.
        QFile::link(box.path, programDir.filePath("DomivoCrashBox"));
    }

    void run(const QString& workingDir, const char* how)
    {
        process.setWorkingDirectory(workingDir);
        // The noted times are widened by a second on either side, so a report stamped right at the
        // start or the end still falls between them.
        started = QDateTime::currentDateTime().addSecs(-1);
        process.start(QCoreApplication::applicationDirPath() + "/crash_probe",
                      {programDir.path(), QString::fromLatin1(how)});
        process.waitForFinished(20000);
        ended = QDateTime::currentDateTime().addSecs(1);
    }
};

QStringList reports(const QString& folder)
{
    return QDir(folder).entryList({"*.dmp"}, QDir::Files);
}

// The stamp in the name has whole seconds, so the lower bound loses its milliseconds too. With
// started at 12:00:04.700, a stamp of 12:00:04 would otherwise count as too early.
void expectReportOfThisRun(const QString& name, const CrashRun& run)
{
    const QRegularExpression pattern("^VELL_(\\d{8}-\\d{6})_2\\.0\\.9\\.1\\.dmp$");
    const QRegularExpressionMatch match = pattern.match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMdd-HHmmss");
    EXPECT_GE(stamp, run.started.addMSecs(-run.started.time().msec()));
    EXPECT_LE(stamp, run.ended);
}

// Somewhere no file can be created. Root writes into read-only folders, but not into /proc.
struct UnwritableFolder {
    QTemporaryDir dir;
    QString path;
    UnwritableFolder()
    {
        if (geteuid() == 0) {
            path = QStringLiteral("/proc");
        } else {
            path = dir.path();
            // Read and execute rights remain, so the probe can still enter the folder as its
            // current directory, but cannot create a file in it.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UnwritableFolder()
    {
        // The right to write comes back before the member dir is destroyed, which needs it to
        // remove the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};
} // namespace

TEST(CrashFilter, FaultAndUncaughtExceptionEachLeaveAReportAndCallTheLauncherTwice)
{
    // An uncaught exception ends in std::terminate and abort, hence SIGABRT. The plain fault has
    // no exception to describe, so its reason is null and not looked for.
    const struct {
        const char* how;
        int signal;
        const char* signalLine;
        const char* reason;
    } cases[] = {
        {"segv", SIGSEGV, "signal: 11 (SIGSEGV)", nullptr},
        {"throw", SIGABRT, "signal: 6 (SIGABRT)",
         "reason: uncaught exception of type std::runtime_error: probe failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CrashRun run;
        FakeProgram launcher(QStringLiteral("DomivoLuancher"));
        QFile::link(launcher.path, run.programDir.filePath("DomivoLuancher"));
        // The current directory differs from the program directory, so the test can tell where the
        // report goes from where the launcher is found.
        QTemporaryDir current;
        run.run(current.path(), c.how);

        // Writing the report must not turn the crash into a normal exit: the process still ends by
        // a signal.
        EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit);
        const QStringList found = reports(current.path());
        // An assertion, because the lines below take the first entry of the list.
        ASSERT_EQ(found.size(), 1);
        expectReportOfThisRun(found.first(), run);
        const QString text = QString::fromUtf8(readFileBytes(current.filePath(found.first())));
        EXPECT_TRUE(text.contains(c.signalLine)) << text.left(300).toStdString();
        if (c.reason) {
            EXPECT_TRUE(text.contains(c.reason)) << text.left(400).toStdString();
        }
        EXPECT_TRUE(text.contains("\nbacktrace:\n"));
        EXPECT_TRUE(text.contains("crash_probe")) << "the backtrace names the failing program";
        EXPECT_TRUE(text.contains("\nmaps:\n"));
        EXPECT_TRUE(text.contains("[stack]")) << "the memory map is copied";

        // Both launchers start without waiting, so they may record in either order.
        QStringList calls = launcher.waitForCalls(2);
        calls.sort();
        QStringList expected{"updmp " + found.first(), "updmp " + run.programDir.path() + "/engine/ogre.log"};
        expected.sort();
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(run.box.waitForCalls(1), QStringList{""});
    }
}

// Any file of the launcher's name in the current directory (a download folder, a shared
// drive) would otherwise run with the user's rights on every crash.
TEST(CrashFilter, TheLauncherInTheCurrentDirectoryNeverRuns)
{
    CrashRun run;
    FakeProgram launcher(QStringLiteral("DomivoLuancher"));
    QFile::link(launcher.path, run.programDir.filePath("DomivoLuancher"));
    FakeProgram stranger(QStringLiteral("DomivoLuancher"));
    run.run(stranger.dir.path(), "segv");
    // The report shows that the probe really ran in the stranger's folder; otherwise the
    // stranger's silence would prove nothing.
    ASSERT_EQ(reports(stranger.dir.path()).size(), 1);
    EXPECT_EQ(launcher.waitForCalls(2).size(), 2);
    // That a call never comes can be checked only for a limited time, here half a second, after
    // the real launcher has already recorded both of its calls.
    EXPECT_TRUE(stranger.waitForCalls(1, 500).isEmpty());
}

TEST(CrashFilter, UnwritableFolderGivesNoReportAndNoLauncherButTheBox)
{
    CrashRun run;
    FakeProgram launcher(QStringLiteral("DomivoLuancher"));
    QFile::link(launcher.path, run.programDir.filePath("DomivoLuancher"));
    UnwritableFolder folder;
    run.run(folder.path, "segv");
    EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(reports(folder.path).isEmpty());
    // Waiting for the box first shows that the crash handling ran although no report could be
    // written. The launcher then gets half a second in which it must stay silent, for the engine
    // log as well as for the report.
    EXPECT_EQ(run.box.waitForCalls(1), QStringList{""});
    EXPECT_TRUE(launcher.waitForCalls(1, 500).isEmpty());
}
