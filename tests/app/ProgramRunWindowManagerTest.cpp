#include "ProgramRunSupport.h"

#include "foundation/Files.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

namespace {

// Where the main window's title strip has its buttons, from the window's top-left corner.
const QPoint k2d3dButton(303 + 25, 5 + 12);
const QPoint k2dButton(241 + 15, 5 + 12);
// The maximise button, from the window's top-right corner.
const QPoint kMaximiseButton(-47, 13);
// The title strip and the plan's tool panel below it: the window buttons at the right end,
// and 帮助, 用户反馈 and the zoom box at the panel's right.
constexpr int kTopStripHeight = 26 + 90;

// The program under openbox on an X server of its own, served by the stand-in.
struct UnderAWindowManager {
    explicit UnderAWindowManager(const QSize& screen) : server(screen) {}

    // Starts it all and waits for the main window: what went wrong, or empty.
    std::string start()
    {
        if (!server.running())
            return "Xvfb did not start";
        const QString windowManager = server.startWindowManager();
        if (!windowManager.isEmpty())
            return windowManager.toStdString();
        if (!standIn.start())
            return standIn.error().toStdString();
        for (const char* folder : {"engine", "data", "facility3d", "icon", "innersymbol"})
            QProcess::execute("cp", {"-r", bin() + "/" + folder, program.dir.path()});
        startServedBy(standIn, program);
        pid = program.process.processId();
        if (!waitFor([&] { return !(main = managedWindow("Domivo", pid)).isEmpty(); }, 60000))
            return "no main window within a minute";
        return {};
    }

    // Clicks 2D+3D and waits for the 3D window: its id, or empty.
    QString show2d3d()
    {
        QString detached;
        if (pointerClick(screenRect(main).topLeft() + k2d3dButton))
            waitFor([&] { return !(detached = managedWindow(QStringLiteral("3D视图"), pid)).isEmpty(); }, 60000);
        return detached;
    }

    PrivateXServer server;
    WebStandIn standIn;
    ProgramFolder program;
    qint64 pid = 0;
    QString main;
};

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
    ASSERT_TRUE(waitFor([&] { return !(main = managedWindow("Domivo", pid)).isEmpty(); }, 60000))
        << "no main window within a minute";
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);

    const QRect mainRect = screenRect(main);
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2d3dButton));
    QString detached;
    ASSERT_TRUE(waitFor([&] { return !(detached = managedWindow(QStringLiteral("3D视图"), pid)).isEmpty(); }, 60000))
        << "no 3D window after a click on 2D+3D";
    EXPECT_EQ(transientFor(detached).toStdString(), main.toStdString());

    // A click on the plan, beside the 3D window: the window manager focuses the main window and
    // raises it, yet the 3D window stays above it.
    const QPoint onPlan = mainRect.topLeft() + QPoint(400, 400);
    ASSERT_FALSE(screenRect(detached).adjusted(-30, -30, 30, 30).contains(onPlan));
    ASSERT_TRUE(pointerClick(onPlan));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == main; }, 60000)) << "the click did not reach the main window";
    const QStringList stack = clientsBottomToTop();
    EXPECT_GT(stack.indexOf(detached), stack.indexOf(main)) << "the 3D window went behind the main window";
    QProcess::execute("import", {"-window", "root", artefacts + "/domivo-wm-2d3d-after-click.png"});

    // Closed through the window manager, the 3D window takes 2D+3D with it: the plan is left
    // alone in the 2D mode, and 2D+3D brings the window back.
    ASSERT_TRUE(askWindowManagerToClose(detached));
    ASSERT_TRUE(waitFor([&] { return !isViewable(detached); }, 60000)) << "the 3D window is still shown";
    EXPECT_FALSE(program.process.waitForFinished(0)) << "closing the 3D window ended the program";
    QProcess::execute("import", {"-window", main, artefacts + "/domivo-wm-after-3d-close.png"});
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2d3dButton));
    EXPECT_TRUE(waitFor([&] { return !managedWindow(QStringLiteral("3D视图"), pid).isEmpty(); }, 60000))
        << "2D+3D did nothing after the 3D window was closed";
    ASSERT_TRUE(pointerClick(mainRect.topLeft() + k2dButton));
    ASSERT_TRUE(waitFor([&] { return managedWindow(QStringLiteral("3D视图"), pid).isEmpty(); }, 60000));

    // Asked for a size too small for its controls, the window keeps the least size that holds
    // them: the view-mode buttons end 358 pixels in, the title starts at 427 and the three
    // window buttons take 95 pixels at the right end.
    ASSERT_TRUE(askForSize(main, QSize(400, 300)));
    ASSERT_TRUE(waitFor([&] { return screenRect(main).size() != mainRect.size(); }, 60000)) << "the size did not change";
    // The window manager may first give the size asked for; the window then takes its least
    // size back, however late a loaded machine lets it.
    const auto holdsItsControls = [](const QSize& size) { return size.width() >= 427 + 200 + 95 && size.height() >= 500; };
    waitFor([&] { return holdsItsControls(screenRect(main).size()); }, 60000);
    const QSize least = screenRect(main).size();
    EXPECT_GE(least.width(), 427 + 200 + 95) << "no room for the title beside the window buttons";
    EXPECT_GE(least.height(), 500);
    QProcess::execute("import", {"-window", main, artefacts + "/domivo-wm-least-size.png"});

    // The close button, at the window's top-right corner.
    ASSERT_TRUE(pointerClick(screenRect(main).topLeft() + QPoint(least.width() - 15, 13)));
    ASSERT_TRUE(program.process.waitForFinished(60000)) << "still running after the close button";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
}

// The 2D+3D window used to take the right half of the screen from the top, over the main
// window's own window buttons, 帮助, 用户反馈 and the zoom box; with the main window maximised
// its title bar lay above the screen, as it was placed before the window manager had framed
// it. Minimised, it took the main window with it, and with no panel neither could be found.
TEST(ProgramRunUnderAWindowManager, TheThreeDWindowBesideLeavesTheMainWindowsControlsAndItsTitleBarOnTheScreen)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    if (!PrivateXServer::hasWindowManager())
        GTEST_SKIP() << "no openbox to run under (scripts/install-deps.sh installs it)";
    const QRect screen(0, 0, 1600, 1000);
    UnderAWindowManager run(screen.size());
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(artefacts);

    struct Case {
        const char* name;
        bool maximised;
    };
    for (const Case c : {Case{"at the default size", false}, Case{"maximised", true}}) {
        SCOPED_TRACE(c.name);
        const QString detached = run.show2d3d();
        ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";
        const QRect main = screenRect(run.main);
        const QRect strip(main.topLeft(), QSize(main.width(), kTopStripHeight));
        // Placed again once its frame is known: waited for, however late a loaded machine
        // frames it; only a window left over the strip or off the screen waits the minute.
        const bool placed = waitFor([&] {
            const QRect framed = framedRect(detached);
            return framed != screenRect(detached) && !framed.intersects(strip) && screen.contains(framed);
        }, 60000);
        QProcess::execute("import", {"-window", "root", artefacts + "/domivo-wm-2d3d-" + QString::number(c.maximised) + ".png"});
        const QRect framed = framedRect(detached);
        EXPECT_TRUE(placed) << "the 3D window's frame at " << framed.x() << "," << framed.y() << " " << framed.width()
                            << "x" << framed.height() << ", the main window's strip " << strip.x() << "," << strip.y()
                            << " " << strip.width() << "x" << strip.height();
        EXPECT_GE(framed.width(), screen.width() / 3) << "too narrow to work in";

        if (c.maximised) {
            // Minimised, it goes as when it is closed, and the main window, which the window
            // manager minimises with it, comes back.
            ASSERT_TRUE(askWindowManagerToMinimise(detached));
            EXPECT_TRUE(waitFor([&] { return !isViewable(detached) && isViewable(run.main); }, 60000))
                << "the main window is gone with the 3D window";
            QProcess::execute("import", {"-window", "root", artefacts + "/domivo-wm-3d-minimised.png"});
            ASSERT_TRUE(pointerClick(screenRect(run.main).topLeft() + k2d3dButton));
            EXPECT_TRUE(waitFor([&] { return !managedWindow(QStringLiteral("3D视图"), run.pid).isEmpty(); }, 60000))
                << "2D+3D did nothing after the 3D window was minimised";
        } else {
            // The maximise button is the main window's own, uncovered: a click reaches it.
            ASSERT_TRUE(pointerClick(main.topRight() + QPoint(1, 0) + kMaximiseButton));
            EXPECT_TRUE(waitFor([&] { return screenRect(run.main).width() == screen.width(); }, 60000))
                << "the main window's maximise button did not take the click";
            ASSERT_TRUE(pointerClick(screenRect(run.main).topLeft() + k2dButton));
            ASSERT_TRUE(waitFor([&] { return managedWindow(QStringLiteral("3D视图"), run.pid).isEmpty(); }, 60000));
        }
    }
}

// The profile editor as openbox manages it: the program's main window with a moulding, run by
// the GL test program on this test's X server (its test asks the program's widgets where the
// moulding's panel and the curve's points are, and presses through the X server as a hand does).
TEST(ProgramRunUnderAWindowManager, TheProfileEditorStaysAboveItsWindowAndItsPointGestureReachesIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    if (!PrivateXServer::hasWindowManager())
        GTEST_SKIP() << "no openbox to run under (scripts/install-deps.sh installs it)";
    PrivateXServer server(QSize(1600, 1000));
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const QString windowManager = server.startWindowManager();
    ASSERT_TRUE(windowManager.isEmpty()) << windowManager.toStdString();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOMEDESIGN_UNDER_WINDOW_MANAGER", "openbox");
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(bin());
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString test = "ProfileEditorGlTest.UnderAWindowManagerTheEditorStaysAboveAndItsPointGestureReachesIt";
    run.start(bin() + "/tests_ui_view", {"--gtest_filter=" + test});
    ASSERT_TRUE(run.waitForStarted(60000));
    // The test program's own limits end it; this one only keeps a hung one from outliving the suite's.
    const bool finished = run.waitForFinished(240000);
    const QString output = QString::fromLocal8Bit(run.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.") && !output.contains("[  SKIPPED ]")) << output.toStdString();
}
