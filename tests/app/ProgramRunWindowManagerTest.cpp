#include "ProgramRunSupport.h"

#include "foundation/Files.h"
#include "ui/WindowFrame.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <X11/keysym.h>
#include <signal.h>

namespace {

// The maximise and minimise buttons, from the window's top-right corner.
const QPoint kMaximiseButton(-47, 13);
const QPoint kMinimiseButton(-79, 13);

// The title strip and the plan's tool panel below it: the window buttons at the right end,
// and 帮助, 用户反馈 and the zoom box at the panel's right.
constexpr int kTopStripHeight = 26 + 90;

// The program under openbox on an X server of its own, served by the stand-in.
struct UnderAWindowManager {
    explicit UnderAWindowManager(const QSize& screen) : server(screen) {}

    // Starts it all, the stand-in with the scenario, and waits for the main window: what went
    // wrong, or empty.
    std::string start(const QByteArray& scenario = QByteArray())
    {
        if (!server.running())
            return "Xvfb did not start";
        const QString windowManager = server.startWindowManager();
        if (!windowManager.isEmpty())
            return windowManager.toStdString();
        if (!standIn.start(scenario))
            return standIn.error().toStdString();
        program.copyShippedData();
        startServedBy(standIn, program);
        pid = program.process.processId();
        if (!waitFor([&] { return !(main = managedWindow("Domivo", pid)).isEmpty(); }, 60000))
            return "no main window within a minute";
        // The program sizes and places its window after the window manager has taken it: a
        // click aimed at a button before the window stands still may land beside it.
        QRect last;
        int steady = 0;
        const bool still = waitFor(
            [&] {
                const QRect now = framedRect(main);
                steady = isViewable(main) && now == last ? steady + 1 : 0;
                last = now;
                return steady >= 3;
            },
            60000);
        if (!still)
            return "the main window did not stand still within a minute";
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

    // Clicks 帮助 and waits for the help window: its id, or empty.
    QString openHelp()
    {
        QString help;
        if (pointerClick(screenRect(main).topLeft() + kHelpButton))
            waitFor([&] { return !(help = managedWindow(QStringLiteral("帮助"), pid)).isEmpty(); }, 60000);
        return help;
    }

    // Where a test's picture of the screen goes, the folder made if need be.
    QString artefact(const QString& name) const
    {
        const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
        QDir().mkpath(folder);
        return folder + "/" + name;
    }

    // A picture of the window (the whole screen by default) for a person to look at.
    void shoot(const QString& name, const QString& window = QStringLiteral("root")) const
    {
        QProcess::execute("import", {"-window", window, artefact(name)});
    }

    PrivateXServer server;
    WebStandIn standIn;
    ProgramFolder program;
    qint64 pid = 0;
    QString main;
};

// Each test runs the program on an X server of its own under openbox; without either the
// test is skipped.
class ProgramRunUnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
        if (!PrivateXServer::hasWindowManager())
            GTEST_SKIP() << "no openbox to run under (scripts/install-deps.sh installs it)";
    }
};

} // namespace

// As a person meets the program under a window manager (Debian's openbox): the 3D window of
// 2D+3D used to vanish behind the main window at the first click on the plan, and closing it
// through the window manager left 2D+3D lit and deaf to a click. The main window could be
// made so small that the window buttons stood over the title and the view-mode buttons.
TEST_F(ProgramRunUnderAWindowManager, TheThreeDWindowStaysAboveTheMainWindowAndTheModeFollowsIt)
{
    UnderAWindowManager run(QSize(1280, 1024));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QString& main = run.main;
    const qint64 pid = run.pid;

    const QRect mainRect = screenRect(main);
    const QString detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";
    EXPECT_EQ(transientFor(detached).toStdString(), main.toStdString());

    // A click on the plan, beside the 3D window: the window manager focuses the main window and
    // raises it, yet the 3D window stays above it.
    const QPoint onPlan = mainRect.topLeft() + QPoint(400, 400);
    ASSERT_FALSE(screenRect(detached).adjusted(-30, -30, 30, 30).contains(onPlan));
    ASSERT_TRUE(pointerClick(onPlan));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == main; }, 60000)) << "the click did not reach the main window";
    const QStringList stack = clientsBottomToTop();
    EXPECT_GT(stack.indexOf(detached), stack.indexOf(main)) << "the 3D window went behind the main window";
    run.shoot("domivo-wm-2d3d-after-click.png");

    // Closed through the window manager, the 3D window takes 2D+3D with it: the plan is left
    // alone in the 2D mode, and 2D+3D brings the window back.
    ASSERT_TRUE(askWindowManagerToClose(detached));
    ASSERT_TRUE(waitFor([&] { return !isViewable(detached); }, 60000)) << "the 3D window is still shown";
    EXPECT_FALSE(run.program.process.waitForFinished(0)) << "closing the 3D window ended the program";
    run.shoot("domivo-wm-after-3d-close.png", main);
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
    run.shoot("domivo-wm-least-size.png", main);

    // The close button, at the window's top-right corner.
    ASSERT_TRUE(pointerClick(screenRect(main).topLeft() + QPoint(least.width() - 15, 13)));
    ASSERT_TRUE(run.program.process.waitForFinished(60000)) << "still running after the close button";
    EXPECT_EQ(run.program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.process.exitCode(), 0);
}

// The 2D+3D window used to take the right half of the screen from the top, over the main
// window's own window buttons, 帮助, 用户反馈 and the zoom box; with the main window maximised
// its title bar lay above the screen, as it was placed before the window manager had framed
// it. Minimised, it took the main window with it, and with no panel neither could be found.
TEST_F(ProgramRunUnderAWindowManager, TheThreeDWindowBesideLeavesTheMainWindowsControlsAndItsTitleBarOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    UnderAWindowManager run(screen.size());
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;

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
        run.shoot("domivo-wm-2d3d-" + QString::number(c.maximised) + ".png");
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
            run.shoot("domivo-wm-3d-minimised.png");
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

// Going from 2D+3D straight to 3D used to leave the 3D view unshown: the 3D frame, a window
// that openbox had framed, was made part of the main window while openbox was still letting it
// go, and openbox then handed it back to the screen's root, unmapped, over the old picture of
// the plan. After every switch of the view mode the view is mapped where the mode shows it,
// and draws.
TEST_F(ProgramRunUnderAWindowManager, EverySwitchOfTheViewModeShowsTheThreeDViewDrawn)
{
    UnderAWindowManager run(QSize(1600, 1000));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QString log = run.program.path("/appState/log.txt");

    // The engine starts in the view's inner native window the first time the view shows.
    ASSERT_TRUE(pointerClick(screenRect(run.main).topLeft() + k3dButton));
    const QRegularExpression opened(R"(render window opened in native window (\d+))");
    QRegularExpressionMatch match;
    ASSERT_TRUE(waitFor([&] { return (match = opened.match(QString::fromUtf8(readFileBytes(log)))).hasMatch(); }, 60000))
        << readFileBytes(log).toStdString();
    const QString inner = "0x" + QString::number(match.captured(1).toULong(), 16);

    enum Mode { TwoD, ThreeD, Both };
    const struct {
        const char* name;
        QPoint button;
        Mode mode;
    } modes[] = {{"2D", k2dButton, TwoD}, {"3D", k3dButton, ThreeD}, {"2D+3D", k2d3dButton, Both}};
    // Each way into the view and out of it, 2D+3D to 3D three times over.
    const Mode steps[] = {Both, ThreeD, Both, ThreeD, TwoD, ThreeD, Both, TwoD, Both, ThreeD, Both, ThreeD};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = modes[steps[i]];
        SCOPED_TRACE(std::to_string(i) + ": " + step.name);
        ASSERT_TRUE(pointerClick(screenRect(run.main).topLeft() + step.button));
        if (step.mode == TwoD) {
            EXPECT_TRUE(waitFor([&] { return !isViewable(inner); }, 60000)) << "the 3D view still shows in 2D";
            continue;
        }
        QString holder = run.main;
        if (step.mode == Both) {
            ASSERT_TRUE(waitFor([&] { return !(holder = managedWindow(QStringLiteral("3D视图"), run.pid)).isEmpty(); }, 60000))
                << "no 3D window";
        }
        EXPECT_TRUE(waitFor([&] { return isViewable(inner) && screenRect(holder).contains(screenRect(inner)); }, 60000))
            << "the 3D view is not shown in its window: " << windowInfo(inner).toStdString();
        const QString shot = run.artefact(QStringLiteral("domivo-wm-switch-%1.png").arg(i));
        EXPECT_GT(distinctColours(settledGrab(inner, shot)), 20) << "the 3D view draws nothing; see " << shot.toStdString();
    }
    run.shoot("domivo-wm-switches.png");
}

// In 2D+3D the main window's own minimise button used to leave the main window up in 2D: the
// window manager minimises the 3D window with the main window, which the program took for the
// 3D window minimised alone. The button minimises the program, which comes back in 2D+3D;
// the 3D window minimised alone still goes back to 2D.
TEST_F(ProgramRunUnderAWindowManager, TheMainWindowsMinimiseButtonMinimisesTheProgramAndItComesBackInTwoDAndThreeD)
{
    UnderAWindowManager run(QSize(1600, 1000));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QString detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";

    ASSERT_TRUE(pointerClick(screenRect(run.main).topRight() + QPoint(1, 0) + kMinimiseButton));
    EXPECT_TRUE(waitFor([&] { return !isViewable(run.main) && !isViewable(detached); }, 60000))
        << "the program is still on the screen";
    run.shoot("domivo-wm-minimised.png");

    // Brought back as a panel brings a window back: both windows, the mode as it was.
    ASSERT_TRUE(askWindowManagerToActivate(run.main));
    EXPECT_TRUE(waitFor([&] { return isViewable(run.main) && isViewable(detached); }, 60000))
        << "the program did not come back in 2D+3D";
    run.shoot("domivo-wm-restored.png");

    ASSERT_TRUE(askWindowManagerToMinimise(detached));
    EXPECT_TRUE(waitFor([&] { return !isViewable(detached) && isViewable(run.main); }, 60000))
        << "the 3D window minimised alone did not go back to 2D";
    EXPECT_TRUE(managedWindow(QStringLiteral("3D视图"), run.pid).isEmpty());
}

// A program busy while the window manager brings it back from its minimise button, and while
// the 3D window is then minimised alone, reads the windows' states only once it can: both
// minimised again, as if they had never come back. It used to keep taking the 3D window's
// minimise for the button's and stayed minimised; whatever it missed, the 3D window minimised
// alone goes back to 2D with the main window up.
TEST_F(ProgramRunUnderAWindowManager, TheThreeDWindowMinimisedAloneWhileTheProgramIsBusyGoesBackToTwoD)
{
    UnderAWindowManager run(QSize(1600, 1000));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QString detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";
    ASSERT_TRUE(pointerClick(screenRect(run.main).topRight() + QPoint(1, 0) + kMinimiseButton));
    ASSERT_TRUE(waitFor([&] { return !isViewable(run.main) && !isViewable(detached); }, 60000));

    // The window manager alone does both while the program cannot run.
    ASSERT_EQ(::kill(pid_t(run.pid), SIGSTOP), 0);
    const bool back = askWindowManagerToActivate(run.main)
        && waitFor([&] { return isViewable(run.main) && isViewable(detached); }, 60000);
    const bool minimised = back && askWindowManagerToMinimise(detached)
        && waitFor([&] { return !isViewable(run.main) && !isViewable(detached); }, 60000);
    ASSERT_EQ(::kill(pid_t(run.pid), SIGCONT), 0);
    ASSERT_TRUE(back) << "the window manager did not bring the program back";
    ASSERT_TRUE(minimised) << "the window manager did not minimise the 3D window";

    EXPECT_TRUE(waitFor([&] { return !isViewable(detached) && isViewable(run.main); }, 60000))
        << "the 3D window minimised alone did not go back to 2D";
    EXPECT_TRUE(managedWindow(QStringLiteral("3D视图"), run.pid).isEmpty());
    run.shoot("domivo-wm-busy-minimised.png");
}

// After its window manager had maximised it, the 3D window of 2D+3D, closed and chosen again,
// came back maximised over the main window's title strip and window buttons. It comes back
// beside the main window, as a first one does.
TEST_F(ProgramRunUnderAWindowManager, TheThreeDWindowMaximisedAndClosedComesBackBesideTheMainWindow)
{
    const QRect screen(0, 0, 1600, 1000);
    UnderAWindowManager run(screen.size());
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QRect main = screenRect(run.main);
    const QRect strip(main.topLeft(), QSize(main.width(), kTopStripHeight));
    const auto placedBeside = [&](const QString& window) {
        const QRect framed = framedRect(window);
        return framed != screenRect(window) && !framed.intersects(strip) && screen.contains(framed)
            && framed.width() < screen.width();
    };

    QString detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";
    ASSERT_TRUE(waitFor([&] { return placedBeside(detached); }, 60000));
    ASSERT_TRUE(askWindowManagerToMaximise(detached));
    ASSERT_TRUE(waitFor([&] { return framedRect(detached).width() == screen.width(); }, 60000)) << "not maximised";
    ASSERT_TRUE(askWindowManagerToClose(detached));
    ASSERT_TRUE(waitFor([&] { return !isViewable(detached); }, 60000));

    detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after the second click on 2D+3D";
    const bool placed = waitFor([&] { return placedBeside(detached); }, 60000);
    run.shoot("domivo-wm-2d3d-after-maximised.png");
    const QRect framed = framedRect(detached);
    EXPECT_TRUE(placed) << "the 3D window's frame at " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                        << framed.height();
}

// The help window used to be an ordinary window that the first click on the plan put behind the
// main window, and one that only a window manager's frame could close. It stands on the main
// window, which a click leaves below it, and closes by Escape and by its own button.
TEST_F(ProgramRunUnderAWindowManager, TheHelpWindowStaysAboveTheMainWindowAndClosesByEscapeAndItsButton)
{
    UnderAWindowManager run(QSize(1600, 1000));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QRect main = screenRect(run.main);

    QString help = run.openHelp();
    ASSERT_FALSE(help.isEmpty()) << "no help window after a click on 帮助";
    EXPECT_EQ(transientFor(help).toStdString(), run.main.toStdString());

    // The plan's lower right corner, clear of the help over the window's middle.
    const QPoint onPlan = main.bottomRight() - QPoint(60, 60);
    ASSERT_FALSE(framedRect(help).contains(onPlan));
    ASSERT_TRUE(pointerClick(onPlan));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == run.main; }, 60000)) << "the click did not reach the main window";
    const QStringList stack = clientsBottomToTop();
    EXPECT_GT(stack.indexOf(help), stack.indexOf(run.main)) << "the help went behind the main window";
    run.shoot("domivo-wm-help.png");

    ASSERT_TRUE(pointerClick(screenRect(help).center()));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == help; }, 60000)) << "the click did not reach the help";
    ASSERT_TRUE(pressKeys({XK_Escape}));
    EXPECT_TRUE(waitFor([&] { return !isViewable(help); }, 60000)) << "Escape left the help open";

    help = run.openHelp();
    ASSERT_FALSE(help.isEmpty()) << "no help window after the second click on 帮助";
    ASSERT_TRUE(pointerClick(screenRect(help).topLeft() + helpCloseButton(screenRect(help).width())));
    EXPECT_TRUE(waitFor([&] { return !isViewable(help); }, 60000)) << "its close button left the help open";
}

// Minimised under openbox, the help window took the whole program with it (a window manager
// minimises the window a transient window stands on with it), and 帮助 could not bring it
// back; with the help open, 2D+3D brought the 3D window over it. The help offers no minimise,
// a minimise asked for anyway leaves the program on the screen, 帮助 brings the help back on
// top, and in 2D+3D it stays above the 3D window, clicked or not.
TEST_F(ProgramRunUnderAWindowManager, TheHelpWindowOffersNoMinimiseAndStaysAboveTheThreeDWindow)
{
    UnderAWindowManager run(QSize(1600, 1000));
    const std::string failure = run.start();
    ASSERT_TRUE(failure.empty()) << failure;
    const QRect main = screenRect(run.main);
    const QString help = run.openHelp();
    ASSERT_FALSE(help.isEmpty()) << "no help window after a click on 帮助";
    QStringList actions;
    ASSERT_TRUE(waitFor([&] { return (actions = allowedActions(help)).contains("_NET_WM_ACTION_CLOSE"); }, 60000))
        << "openbox does not manage the help";
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions.join(' ').toStdString();

    // Asked for all the same, as a panel or a key binding asks; then 帮助 on the main window.
    ASSERT_TRUE(askWindowManagerToMinimise(help));
    ASSERT_TRUE(pointerClick(main.topLeft() + kHelpButton));
    const auto onTop = [&](const QString& below) {
        const QStringList stack = clientsBottomToTop();
        return isViewable(below) && isViewable(help) && stack.indexOf(help) > stack.indexOf(below);
    };
    const bool back = waitFor([&] { return onTop(run.main); }, 60000);
    run.shoot("domivo-wm-help-minimise.png");
    ASSERT_TRUE(back) << "the program is minimised or the help is not on top";

    const QString detached = run.show2d3d();
    ASSERT_FALSE(detached.isEmpty()) << "no 3D window after a click on 2D+3D";
    EXPECT_TRUE(waitFor([&] { return onTop(detached); }, 60000)) << "the 3D window came over the help";
    // A click on the 3D window where the help leaves it uncovered.
    const QRect framedHelp = framedRect(help);
    const QRect view = screenRect(detached);
    QPoint onView;
    for (const QPoint& corner : {view.bottomRight() - QPoint(40, 40), view.bottomLeft() + QPoint(40, -40)})
        if (!framedHelp.contains(corner))
            onView = corner;
    ASSERT_FALSE(onView.isNull()) << "the help covers the 3D window's lower corners";
    ASSERT_TRUE(pointerClick(onView));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == detached; }, 60000)) << "the click did not reach the 3D window";
    const bool above = onTop(detached);
    run.shoot("domivo-wm-help-over-2d3d.png");
    EXPECT_TRUE(above) << "the help went behind the 3D window";
}

// The advertising popup, kept above every window, came where openbox put it: over the main
// window's minimise, maximise and close buttons and half of 用户反馈. It keeps clear of the main
// window's title strip and tool panel, whole on the screen.
TEST_F(ProgramRunUnderAWindowManager, TheAdvertisingPopupKeepsClearOfTheMainWindowsTopStrip)
{
    const QRect screen(0, 0, 1600, 1000);
    UnderAWindowManager run(screen.size());
    // The main window maximised, as the user left it: no free place left beside it for a
    // window manager to choose.
    QWidget shape;
    shape.setGeometry(40, 40, 1200, 760);
    QDir(run.program.dir.path()).mkdir("appState");
    ASSERT_TRUE(writeFileBytes(maximisedWindowRecord(shape.saveGeometry(), shape.geometry()),
                               run.program.path("/appState/ui_geometry.dat")));
    const std::string failure = run.start(R"({"ad": true})");
    ASSERT_TRUE(failure.empty()) << failure;
    const QRect main = screenRect(run.main);
    const QRect strip(main.topLeft(), QSize(main.width(), kTopStripHeight));

    QString ad;
    ASSERT_TRUE(waitFor([&] { return !(ad = managedWindow(QStringLiteral("广告"), run.pid)).isEmpty(); }, 60000))
        << "no advertising popup";
    // Placed again once its frame is known: waited for, however late a loaded machine frames
    // it; only a popup left over the strip or off the screen waits the minute.
    const bool clear = waitFor([&] {
        const QRect framed = framedRect(ad);
        return framed != screenRect(ad) && !framed.intersects(strip) && screen.contains(framed);
    }, 60000);
    run.shoot("domivo-wm-ad.png");
    const QRect framed = framedRect(ad);
    EXPECT_TRUE(clear) << "the popup's frame at " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                       << framed.height();
}

namespace {

// Runs one test of a test program on an X server of its own with openbox managing its
// windows, the test program told so by HOMEDESIGN_UNDER_WINDOW_MANAGER; its output when it
// did not pass.
std::string runUnderOpenbox(const QString& program, const QString& test)
{
    PrivateXServer server(QSize(1600, 1000));
    if (!server.running())
        return "Xvfb did not start";
    const QString windowManager = server.startWindowManager();
    if (!windowManager.isEmpty())
        return windowManager.toStdString();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOMEDESIGN_UNDER_WINDOW_MANAGER", "openbox");
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(bin());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(bin() + "/" + program, {"--gtest_filter=" + test});
    if (!run.waitForStarted(60000))
        return (program + " did not start").toStdString();
    // The test program's own limits end it; this one only keeps a hung one from outliving the suite's.
    const bool finished = run.waitForFinished(240000);
    const QString output = QString::fromLocal8Bit(run.readAll());
    const bool passed = finished && run.exitCode() == 0 && output.contains("[  PASSED  ] 1 test.")
                        && !output.contains("[  SKIPPED ]");
    return passed ? std::string() : output.toStdString();
}

} // namespace

// The profile editor as openbox manages it: the program's main window with a moulding, run by
// the GL test program on this test's X server (its test asks the program's widgets where the
// moulding's panel and the curve's points are, and presses through the X server as a hand does).
TEST_F(ProgramRunUnderAWindowManager, TheProfileEditorStaysAboveItsWindowAndItsPointGestureReachesIt)
{
    const std::string failure = runUnderOpenbox(
        "tests_ui_view", "ProfileEditorGlTest.UnderAWindowManagerTheEditorStaysAboveAndItsPointGestureReachesIt");
    EXPECT_TRUE(failure.empty()) << failure;
}

// The share's success box as openbox frames it: the program's share of a model to the stand-in
// service, run by the web test program on this test's X server, which reads the title bar
// openbox draws over the box.
TEST_F(ProgramRunUnderAWindowManager, TheShareSuccessBoxShowsTheProgramsNameWholeInItsTitleBar)
{
    const std::string failure =
        runUnderOpenbox("tests_web", "ShareBoxTitleTest.UnderAWindowManagerTheShareSuccessBoxShowsTheProgramsNameWhole");
    EXPECT_TRUE(failure.empty()) << failure;
}

// The share dialog as openbox frames it, run by the web test program on this test's X server.
TEST_F(ProgramRunUnderAWindowManager, TheShareDialogKeepsItsSizeAndOffersNoMaximise)
{
    const std::string failure =
        runUnderOpenbox("tests_web", "ShareDialogUnderAWindowManagerTest.TheDialogKeepsItsSizeAndOffersNoMaximise");
    EXPECT_TRUE(failure.empty()) << failure;
}

// The property window of a plan entity, as openbox manages it in 2D+3D: run by the GL test
// program on this test's X server, which opens it over the 3D window and clicks the 3D view.
TEST_F(ProgramRunUnderAWindowManager, ThePlansPropertyWindowStaysAboveTheThreeDWindow)
{
    const std::string failure =
        runUnderOpenbox("tests_ui_view", "PropertiesWindowGlTest.UnderAWindowManagerItStaysAboveTheThreeDWindow");
    EXPECT_TRUE(failure.empty()) << failure;
}

// The profile editor opened over the 2D+3D window, as the user goes back to 2D and clicks the
// plan: run by the GL test program on this test's X server.
TEST_F(ProgramRunUnderAWindowManager, TheProfileEditorStaysAboveThePlanBackInTwoD)
{
    const std::string failure =
        runUnderOpenbox("tests_ui_view", "ProfileEditorGlTest.UnderAWindowManagerTheEditorStaysAboveThePlanBackInTwoD");
    EXPECT_TRUE(failure.empty()) << failure;
}
