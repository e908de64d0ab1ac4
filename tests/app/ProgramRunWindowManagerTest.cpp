#include "ProgramRunSupport.h"

#include "foundation/Files.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Where the main window's title strip has its buttons, from the window's top-left corner.
const QPoint k2d3dButton(303 + 25, 5 + 12);
const QPoint k2dButton(241 + 15, 5 + 12);

} // namespace

// As a person meets the program under a window manager (Debian's openbox): the 3D window of
// 2D+3D used to vanish behind the main window at the first click on the plan, and closing it
// through the window manager left 2D+3D lit and deaf to a click. The main window could be
// made so small that the window buttons stood over the title and the view-mode buttons.
TEST(ProgramRunUnderAWindowManager, TheThreeDWindowStaysAboveTheMainWindowAndTheModeFollowsIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    if (!PrivateXServer::hasWindowManager())
        GTEST_SKIP() << "no openbox to run under (scripts/install-deps.sh installs it)";
    const QString windowManager = server.startWindowManager();
    ASSERT_TRUE(windowManager.isEmpty()) << windowManager.toStdString();
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    ProgramFolder program;
    for (const char* folder : {"engine", "data", "facility3d", "icon", "innersymbol"})
        QProcess::execute("cp", {"-r", bin() + "/" + folder, program.dir.path()});
    startServedBy(standIn, program);
    const qint64 pid = program.process.processId();
    QString main;
    ASSERT_TRUE(waitFor([&] { return !(main = managedWindow("Domivo", pid)).isEmpty(); }, 15000))
        << "no main window within 15 s";
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);

    const QRect mainRect = screenRect(main);
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2d3dButton));
    QString detached;
    ASSERT_TRUE(waitFor([&] { return !(detached = managedWindow(QStringLiteral("3D视图"), pid)).isEmpty(); }, 10000))
        << "no 3D window after a click on 2D+3D";
    EXPECT_EQ(transientFor(detached).toStdString(), main.toStdString());

    // A click on the plan, beside the 3D window: the window manager focuses the main window and
    // raises it, yet the 3D window stays above it.
    const QPoint onPlan = mainRect.topLeft() + QPoint(400, 400);
    ASSERT_FALSE(screenRect(detached).adjusted(-30, -30, 30, 30).contains(onPlan));
    ASSERT_TRUE(pointerClick(onPlan));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == main; }, 5000)) << "the click did not reach the main window";
    const QStringList stack = clientsBottomToTop();
    EXPECT_GT(stack.indexOf(detached), stack.indexOf(main)) << "the 3D window went behind the main window";
    QProcess::execute("import", {"-window", "root", artefacts + "/domivo-wm-2d3d-after-click.png"});

    // Closed through the window manager, the 3D window takes 2D+3D with it: the plan is left
    // alone in the 2D mode, and 2D+3D brings the window back.
    ASSERT_TRUE(askWindowManagerToClose(detached));
    ASSERT_TRUE(waitFor([&] { return !isViewable(detached); }, 5000)) << "the 3D window is still shown";
    EXPECT_FALSE(program.process.waitForFinished(0)) << "closing the 3D window ended the program";
    QProcess::execute("import", {"-window", main, artefacts + "/domivo-wm-after-3d-close.png"});
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2d3dButton));
    EXPECT_TRUE(waitFor([&] { return !managedWindow(QStringLiteral("3D视图"), pid).isEmpty(); }, 10000))
        << "2D+3D did nothing after the 3D window was closed";
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2dButton));
    ASSERT_TRUE(waitFor([&] { return managedWindow(QStringLiteral("3D视图"), pid).isEmpty(); }, 5000));

    // Asked for a size too small for its controls, the window keeps the least size that holds
    // them: the view-mode buttons end 358 pixels in, the title starts at 427 and the three
    // window buttons take 95 pixels at the right end.
    ASSERT_TRUE(askForSize(main, QSize(400, 300)));
    ASSERT_TRUE(waitFor([&] { return screenRect(main).size() != mainRect.size(); }, 5000)) << "the size did not change";
    QThread::msleep(300);
    const QSize least = screenRect(main).size();
    EXPECT_GE(least.width(), 427 + 200 + 95) << "no room for the title beside the window buttons";
    EXPECT_GE(least.height(), 500);
    QProcess::execute("import", {"-window", main, artefacts + "/domivo-wm-least-size.png"});

    // The close button, at the window's top-right corner.
    ASSERT_TRUE(pointerClick(screenRect(main).topLeft() + QPoint(least.width() - 15, 13)));
    ASSERT_TRUE(program.process.waitForFinished(15000)) << "still running after the close button";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
}
