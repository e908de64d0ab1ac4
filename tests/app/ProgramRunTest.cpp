#include "ProgramRunSupport.h"

#include "foundation/Files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <X11/keysym.h>

namespace {

// The program on an X server of its own, served by the stand-in, past its login with the
// shipped data beside it.
struct PastLogin {
    PrivateXServer server;
    WebStandIn standIn;
    ProgramFolder program;
    QString domivo;

    // What went wrong, or empty.
    std::string start()
    {
        if (!server.running())
            return "Xvfb did not start";
        if (!standIn.start())
            return standIn.error().toStdString();
        program.copyShippedData();
        domivo = startPastLogin(standIn, program);
        return domivo.isEmpty() ? "no window titled Domivo within a minute" : std::string();
    }
};

class ProgramRunPastLogin : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
        const std::string failure = run.emplace().start();
        ASSERT_TRUE(failure.empty()) << failure;
    }

    // 文本 adds a text to the design, and Ctrl+S saves the design, never saved before, through
    // the file dialog as the file: what went wrong, or empty.
    std::string saveNewDesign(const QString& file)
    {
        const QString domivo = run->domivo;
        // The click gives the window the keyboard.
        if (!pointerClick(screenRect(domivo).topLeft() + kTextButton)
            || !waitFor([&] { return inputFocus() == domivo; }, 60000))
            return "the click on 文本 left the main window without keyboard";
        // Ctrl+S on a design never saved asks where to save it.
        if (!pressKeys({XK_Control_L, XK_s})
            || !waitFor([&] { return !inputFocus().isEmpty() && inputFocus() != domivo; }, 60000))
            return "no file dialog";
        QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-save-dialog.png")});
        if (!typeText(file) || !pressKeys({XK_Return}) || !waitFor([&] { return QFileInfo(file).size() > 0; }, 60000))
            return "the dialog wrote nothing";
        return {};
    }

    // A point of the screen below the main window: with the pointer there, keys reach the
    // window only when it has the keyboard.
    QPoint offTheWindow() const
    {
        const QPoint point = screenRect(run->domivo).bottomLeft() + QPoint(20, 40);
        EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(point)) << "no room on the screen below the window";
        return point;
    }

    std::optional<PastLogin> run;
};

} // namespace

TEST(ProgramRun, FreshFolderGetsItsStateFolderBeforeTheFirstLogLine)
{
    // A Chinese folder name under the plain "C" locale: the program still finds its folder.
    ProgramFolder program(QStringLiteral("家居设计-XXXXXX"));
    ASSERT_TRUE(fileExists(program.path("/Domivo")));
    QFile::remove(program.path("/fversion.dat"));
    program.start("offscreen", "C");
    const QString log = program.path("/appState/log.txt");
    EXPECT_TRUE(waitFor([&] { return readFileBytes(log).startsWith("app is start\r\n"); }, 60000))
        << readFileBytes(log).toStdString();
}

// The work files of a share or a download used to stay in the state folder, after the work
// and after restarts, and those of a run that ended midway stay all the more: they are gone
// once the program has started, and what the state folder keeps for good stays.
TEST(ProgramRun, WorkFilesAnEarlierRunLeftAreGoneOnceItStarts)
{
    ProgramFolder program;
    QDir(program.dir.path()).mkdir("appState");
    const QStringList leftovers{"/appState/download_tmp.zip", "/appState/upload_temp.dat", "/appState/thumb_tmp0.png",
                                "/appState/thumb_tmp1.png", "/appState/thumb_tmp0.png.part",
                                "/appState/thumb_tmp1.png.part"};
    for (const QString& file : leftovers)
        ASSERT_TRUE(writeFileBytes("left over", program.path(file)));
    ASSERT_TRUE(writeFileBytes("/home/u/设计/一室.homx", program.path("/appState/recent.txt")));
    program.start("offscreen");
    const QString log = program.path("/appState/log.txt");
    ASSERT_TRUE(waitFor([&] { return readFileBytes(log).contains("app is start"); }, 60000));
    for (const QString& file : leftovers)
        EXPECT_FALSE(QFile::exists(program.path(file))) << file.toStdString();
    EXPECT_EQ(readFileBytes(program.path("/appState/recent.txt")), QByteArray("/home/u/设计/一室.homx"));
}

TEST(ProgramRun, ReachesTheWindowTitledDomivoUnderX)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    const PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    ProgramFolder program;
    const QString window = startPastLogin(standIn, program);
    ASSERT_FALSE(window.isEmpty()) << "no window titled Domivo within a minute";

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString shot = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-after-login.png");
    // Taken once the window's first frames agree, however long they take to paint.
    const QImage image = settledGrab(window, shot);
    ASSERT_FALSE(image.isNull()) << "screenshot at " << shot.toStdString();
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);

    bool polled = false;
    for (const QJsonObject& request : standIn.requests())
        polled = polled || request.value("path").toString().startsWith("/v2/get_auth_data.ashx");
    EXPECT_TRUE(polled) << "the window came after the login";
    EXPECT_TRUE(readFileBytes(program.path("/appState/log.txt")).startsWith("app is start\r\n"));

    // The login window (252 x 332) was centred on the primary display.
    const QSize screen = screenSize();
    EXPECT_EQ(windowPosition(QStringLiteral("用户登录")),
              QPoint((screen.width() - 252) / 2, (screen.height() - 332) / 2));
}

// A slow login code used to leave the login window black and deaf to its close button until
// the request ended. The window is painted while it waits, and closing it ends the program.
TEST(ProgramRun, ASlowLoginCodeLeavesAPaintedLoginWindowWhoseCloseEndsTheProgram)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    const PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start(R"({"paths": {"/v2/get_login_qr.ashx": {"fault": "delay", "delayMs": 20000}}})"))
        << standIn.error().toStdString();
    ProgramFolder program;
    startServedBy(standIn, program);
    QString login;
    ASSERT_TRUE(waitFor([&] { return !(login = viewableWindow(QStringLiteral("用户登录"), program.process.processId())).isEmpty(); },
                        60000));
    bool asked = false;
    ASSERT_TRUE(waitFor([&] {
        for (const QJsonObject& request : standIn.requests())
            asked = asked || request.value("path").toString().startsWith("/v2/get_login_qr.ashx");
        return asked;
    }, 60000));

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString shot = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-login-waiting.png");
    const QImage waiting = settledGrab(login, shot, 3000);
    ASSERT_FALSE(waiting.isNull());
    EXPECT_LT(blackShare(waiting), 0.2) << "see " << shot.toStdString();
    EXPECT_GT(distinctColours(waiting), 3) << "no text in the window; see " << shot.toStdString();

    ASSERT_TRUE(closeWindow(login));
    ASSERT_TRUE(program.process.waitForFinished(60000)) << "still running a minute after the login window closed";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
}

// Yes to the update used to end the program at once, and the launcher stand-in, which has
// nothing to update from, then said so to a user left with no program. The program waits for
// the launcher; once the launcher's note is closed, it goes on to its main window.
TEST(ProgramRun, YesToAnUpdateThatTheLauncherCannotMakeLeavesTheProgramRunning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    const PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start(R"({"version": "210"})")) << standIn.error().toStdString();
    ProgramFolder program;
    ASSERT_TRUE(QFile::copy(bin() + "/DomivoLuancher", program.dir.filePath("DomivoLuancher")));
    startServedBy(standIn, program);
    ASSERT_TRUE(program.process.waitForStarted(5000));
    const qint64 pid = program.process.processId();

    QString question;
    ASSERT_TRUE(waitFor([&] { return !(question = viewableWindow(QStringLiteral("检查新版本"), pid)).isEmpty(); }, 60000))
        << "the program did not ask about the update";
    ASSERT_TRUE(pressKeyInWindow(question, XK_Return)); // its first button, "Yes"
    ASSERT_TRUE(waitFor([&] { return !isViewable(question); }, 60000));

    QString note;
    ASSERT_TRUE(waitFor([&] { return !(note = viewableWindow(QStringLiteral("检查新版本"))).isEmpty(); }, 60000))
        << "the launcher said nothing";
    EXPECT_FALSE(isWindowOf(note, pid)) << "the note is the launcher's";
    EXPECT_FALSE(program.process.waitForFinished(0)) << "the program ended before any update was under way";
    ASSERT_TRUE(closeWindow(note));

    EXPECT_TRUE(waitFor([&] { return !viewableWindow("Domivo", pid).isEmpty(); }, 60000))
        << "no main window once the launcher had updated nothing";
    EXPECT_FALSE(program.process.waitForFinished(0));
}

TEST_F(ProgramRunPastLogin, The3DViewStartsInTheMainWindowAndKeepsItsWindowThroughTheDetachedMode)
{
    ProgramFolder& program = run->program;
    const QString domivo = run->domivo;
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    const QString log = program.path("/appState/log.txt");

    // The 3D button of the title strip.
    ASSERT_TRUE(clickInWindow(domivo, k3dButton.x(), k3dButton.y()));
    // The label over the view is a window of its own, 171 x 41: seen with its text over the
    // view while the engine starts, gone once it tried. Under load the click may take seconds
    // to reach the program; only a label that never shows reaches the deadline.
    QStringList labels;
    ASSERT_TRUE(waitFor([&] {
        labels = descendantsOfSize(domivo, QSize(171, 41));
        return labels.size() == 1 && isViewable(labels.front());
    }, 60000));
    const QString label = labels.front();
    const QRect labelRect = screenRect(label);
    QProcess::execute("import", {"-window", "root", "-crop",
                                 QString("%1x%2+%3+%4").arg(labelRect.width()).arg(labelRect.height())
                                     .arg(labelRect.x()).arg(labelRect.y()),
                                 artefacts + "/domivo-3d-label.png"});
    EXPECT_GT(distinctColours(QImage(artefacts + "/domivo-3d-label.png").convertToFormat(QImage::Format_RGB32)), 3)
        << "no text where the label stands";
    EXPECT_TRUE(waitFor([&] { return !isViewable(label); }, 60000)) << "the label still shows a minute after the click";
    const QRegularExpression opened(R"(render window opened in native window (\d+), (\d+) x (\d+))");
    QRegularExpressionMatch match;
    ASSERT_TRUE(waitFor([&] { return (match = opened.match(QString::fromUtf8(readFileBytes(log)))).hasMatch(); }, 60000))
        << readFileBytes(log).toStdString();
    const QString inner = "0x" + QString::number(match.captured(1).toULong(), 16);
    ASSERT_TRUE(isViewable(inner));
    EXPECT_TRUE(screenRect(domivo).contains(screenRect(inner)));

    // A few frames later the view shows a scene, not one colour.
    const QImage in3d = settledGrab(inner, artefacts + "/domivo-3d-view.png");
    ASSERT_FALSE(in3d.isNull());
    EXPECT_GT(distinctColours(in3d), 20) << "see " << (artefacts + "/domivo-3d-view.png").toStdString();
    grabWindow(domivo, artefacts + "/domivo-3d-mode.png");

    // 2D+3D: the frame becomes a window of its own around the same native window.
    ASSERT_TRUE(clickInWindow(domivo, k2d3dButton.x(), k2d3dButton.y()));
    QString detached;
    ASSERT_TRUE(waitFor([&] { return !(detached = viewableWindow(QStringLiteral("3D视图"), program.process.processId())).isEmpty(); }, 60000));
    EXPECT_TRUE(waitFor([&] { return isViewable(inner) && screenRect(detached).contains(screenRect(inner)); }, 60000));
    // Where there is no room beside the main window, the detached window is kept whole on the
    // screen and shares it with the main window, whose view buttons stay within reach.
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(screenRect(detached)));
    EXPECT_FALSE(screenRect(detached).contains(screenRect(domivo).topLeft() + k2d3dButton))
        << "the detached window covers the main window's view buttons";
    const QImage inDetached = settledGrab(inner, artefacts + "/domivo-2d3d-view.png");
    // As high as it was inside, the view shows the middle of the picture it showed there.
    ASSERT_EQ(inDetached.height(), in3d.height());
    ASSERT_LT(inDetached.width(), in3d.width());
    const QImage middle = in3d.copy((in3d.width() - inDetached.width()) / 2, 0, inDetached.width(), in3d.height());
    const auto [offShare, meanOff] = pictureDifference(middle, inDetached);
    EXPECT_LE(offShare, 0.01) << "the detached frame shows another picture";
    EXPECT_LE(meanOff, 1.5);

    // And back into the main window.
    ASSERT_TRUE(clickInWindow(domivo, k3dButton.x(), k3dButton.y()));
    EXPECT_TRUE(waitFor([&] { return isViewable(inner) && screenRect(domivo).contains(screenRect(inner)); }, 60000));
    EXPECT_TRUE(viewableWindow(QStringLiteral("3D视图"), program.process.processId()).isEmpty());
    EXPECT_GT(distinctColours(settledGrab(inner, artefacts + "/domivo-3d-view-again.png")), 20);

    // Closing ends the render window before its native window: the program exits cleanly.
    const QRect main = screenRect(domivo);
    ASSERT_TRUE(clickInWindow(domivo, main.width() - 15, 13));
    ASSERT_TRUE(program.process.waitForFinished(60000)) << "still running after the close button";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
}

// Without a window manager nothing frames a window: the help window, with only its page
// buttons, could not be closed at all. Escape closes it, and so does its own button.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheHelpWindowClosesByEscapeAndByItsButton)
{
    ProgramFolder& program = run->program;
    const QString domivo = run->domivo;
    const qint64 pid = program.process.processId();
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);

    const struct {
        const char* way;
        std::function<bool(const QString& help)> close;
    } ways[] = {
        {"Escape", [](const QString&) { return pressKeys({XK_Escape}); }},
        {"its close button",
         [](const QString& help) { return pointerClick(screenRect(help).topLeft() + helpCloseButton(screenRect(help).width())); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        QString help;
        ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + kHelpButton));
        ASSERT_TRUE(waitFor([&] { return !(help = viewableWindow(QStringLiteral("帮助"), pid)).isEmpty(); }, 60000))
            << "no help window after a click on 帮助";
        // Shown, it has the keyboard.
        ASSERT_TRUE(waitFor([&] { return inputFocus() == help; }, 60000)) << "the help window has no keyboard";
        QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-help-no-wm.png")});
        ASSERT_TRUE(way.close(help));
        EXPECT_TRUE(waitFor([&] { return !isViewable(help); }, 60000)) << "the help window is still open";
        EXPECT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
            << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
    }
}

// Without a window manager the keyboard went nowhere once a file dialog closed: the dialogs have
// no parent, and the input focus fell back to the screen's root, so that Ctrl+S and Ctrl+Z did
// nothing (the file stayed unwritten) until a click on the main window. The main window has the
// keyboard again as the dialog closes.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheKeyboardComesBackToTheMainWindowAfterAFileDialog)
{
    const QString domivo = run->domivo;
    const QString file = run->program.path("/design.homx");
    const std::string saved = saveNewDesign(file);
    ASSERT_TRUE(saved.empty()) << saved;
    const QByteArray withText = readFileBytes(file);

    EXPECT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
        << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
    // The keys reach the design: the text taken back and the design saved without it.
    ASSERT_TRUE(pressKeys({XK_Control_L, XK_z}));
    ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
    EXPECT_TRUE(waitFor([&] { return readFileBytes(file) != withText; }, 60000)) << "Ctrl+Z and Ctrl+S did nothing";
}

// Without a window manager the keyboard went nowhere once a message box closed, as after a
// file dialog: the save question has no parent, and the input focus fell back to the screen's
// root. Whatever the box, whoever its parent, and when one box leads to another, the main
// window has the keyboard again as the last closes, and Ctrl+S reaches the design.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheKeyboardComesBackToTheMainWindowAfterAMessageBox)
{
    ProgramFolder& program = run->program;
    const QString domivo = run->domivo;
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString folder = program.path("/designs");
    const QString file = folder + "/design.homx";
    ASSERT_TRUE(QDir().mkpath(folder));

    // 文本 adds a text, so that closing asks whether to save it.
    ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + kTextButton));
    ASSERT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000)) << "the click left the main window without keyboard";

    // Keys go to a box once it has the keyboard: a box that is not the main window nor the
    // one before.
    const auto boxAfter = [&](const QString& before) {
        QString box;
        waitFor([&] { return !(box = inputFocus()).isEmpty() && box != domivo && box != before; }, 60000);
        return box;
    };
    const auto answered = [&](std::initializer_list<unsigned long> keys, const QString& before = QString()) {
        const QString box = boxAfter(before);
        return box.isEmpty() || !pressKeys(keys) ? QString() : box;
    };
    const struct {
        const char* boxes;
        std::function<bool()> openAndAnswer;
    } cases[] = {
        {"the save question as the window closes, cancelled",
         [&] { return closeWindow(domivo) && !answered({XK_Escape}).isEmpty(); }},
        // 保存 on a design never saved opens the file dialog as the question closes.
        {"the save question, then the file dialog, cancelled",
         [&] {
             const QString question = closeWindow(domivo) ? answered({XK_Return}) : QString();
             return !question.isEmpty() && !answered({XK_Escape}, question).isEmpty();
         }},
        // A box of the main window's own: the folder of the design is gone, so its save fails.
        {"a failed save's error",
         [&] {
             const QString dialog = pressKeys({XK_Control_L, XK_s}) ? boxAfter(QString()) : QString();
             if (dialog.isEmpty() || !typeText(file) || !pressKeys({XK_Return})
                 || !waitFor([&] { return QFileInfo(file).size() > 0 && inputFocus() == domivo; }, 60000)
                 || !QDir(folder).removeRecursively())
                 return false;
             return pressKeys({XK_Control_L, XK_s}) && !answered({XK_Return}, dialog).isEmpty();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        ASSERT_TRUE(c.openAndAnswer()) << "no box came to answer";
        EXPECT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
            << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
        ASSERT_TRUE(isViewable(domivo)) << "the main window went";
    }
    QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-after-boxes.png")});
    // The keys reach the design: with its folder back, Ctrl+S saves it.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(file).size() > 0; }, 60000)) << "Ctrl+S did nothing";
}

// Without a window manager the keys did nothing after the program started until a click in its
// window: the keyboard stayed on the screen's root, and with the pointer off the window Ctrl+S
// went nowhere. The main window has the keyboard from its first showing.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheMainWindowHasTheKeyboardFromItsFirstShowing)
{
    const QString domivo = run->domivo;
    ASSERT_TRUE(movePointer(offTheWindow()));
    ASSERT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
        << "the keyboard is on " << inputFocus().toStdString() << " instead of the main window";
    // Ctrl+S on a design never saved asks where to save it.
    ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
    EXPECT_TRUE(waitFor([&] { return !inputFocus().isEmpty() && inputFocus() != domivo; }, 60000)) << "Ctrl+S did nothing";
    QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-keys-after-start.png")});
    ASSERT_TRUE(pressKeys({XK_Escape}));
    EXPECT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
        << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
}

// Without a window manager the help, opened in 2D and closed by its 关闭 in 3D, took the
// keyboard with it in most runs: the press on 关闭 gave the help the keyboard, the click closed
// it before the program had heard, and the keyboard went with it to the screen's root. Ctrl+S
// and Ctrl+Z act after every close, with the pointer off the window.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheKeysActAfterTheHelpIsClosedInThreeD)
{
    const QString domivo = run->domivo;
    const qint64 pid = run->program.process.processId();
    const QString file = run->program.path("/design.homx");
    const std::string saved = saveNewDesign(file);
    ASSERT_TRUE(saved.empty()) << saved;
    // The 3D view's native window, where the engine starts: shown, the view is in 3D; gone, a
    // click on the plan's panel reaches the panel, not the 3D work area that stood there.
    const QString log = run->program.path("/appState/log.txt");
    const QRegularExpression opened(R"(render window opened in native window (\d+))");
    QString inner;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QPoint corner = screenRect(domivo).topLeft();
        // In 2D, a text more, and the help, which has the keyboard once shown.
        ASSERT_TRUE(pointerClick(corner + kTextButton));
        ASSERT_TRUE(pointerClick(corner + kHelpButton));
        QString help;
        ASSERT_TRUE(waitFor([&] { return !(help = viewableWindow(QStringLiteral("帮助"), pid)).isEmpty(); }, 60000))
            << "no help window after a click on 帮助";
        ASSERT_TRUE(waitFor([&] { return inputFocus() == help; }, 60000)) << "the help window has no keyboard";
        // 3D, which the click gives the keyboard, then the help's 关闭.
        ASSERT_TRUE(pointerClick(corner + k3dButton));
        ASSERT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000)) << "the click on 3D left the keyboard on the help";
        QRegularExpressionMatch match;
        ASSERT_TRUE(!inner.isEmpty()
                    || waitFor([&] { return (match = opened.match(QString::fromUtf8(readFileBytes(log)))).hasMatch(); }, 60000))
            << "the 3D view did not start";
        if (inner.isEmpty())
            inner = "0x" + QString::number(match.captured(1).toULong(), 16);
        ASSERT_TRUE(waitFor([&] { return isViewable(inner); }, 60000)) << "the 3D view is not shown";
        ASSERT_TRUE(pointerClick(screenRect(help).topLeft() + helpCloseButton(screenRect(help).width())));
        ASSERT_TRUE(waitFor([&] { return !isViewable(help); }, 60000)) << "the help window is still open";

        ASSERT_TRUE(movePointer(offTheWindow()));
        ASSERT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
            << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
        // The keys reach the design: the text saved, then taken back and the design saved again.
        const QByteArray before = readFileBytes(file);
        ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
        ASSERT_TRUE(waitFor([&] { return readFileBytes(file) != before; }, 60000)) << "Ctrl+S did nothing";
        const QByteArray withText = readFileBytes(file);
        ASSERT_TRUE(pressKeys({XK_Control_L, XK_z}));
        ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
        ASSERT_TRUE(waitFor([&] { return readFileBytes(file) != withText; }, 60000)) << "Ctrl+Z and Ctrl+S did nothing";
        ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + k2dButton));
        ASSERT_TRUE(waitFor([&] { return !isViewable(inner); }, 60000)) << "the 3D view still shows in 2D";
    }
    QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-keys-after-help-in-3d.png")});
}

// Without a window manager a design opened through the application menu and the open dialog,
// first thing after the start, left the keyboard nowhere. Once it is open, Ctrl+S saves it,
// with the pointer off the window.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheKeysActAfterADesignIsOpenedThroughTheDialog)
{
    // A design saved by an earlier run, opened in a fresh one.
    const QTemporaryDir kept;
    const QString file = kept.filePath("opened.homx");
    const QString saved = run->program.path("/design.homx");
    const std::string made = saveNewDesign(saved);
    ASSERT_TRUE(made.empty()) << made;
    ASSERT_TRUE(QFile::copy(saved, file));
    run.reset();
    const std::string restarted = run.emplace().start();
    ASSERT_TRUE(restarted.empty()) << restarted;
    const QString domivo = run->domivo;

    // 文件, then 打开 below 新建, chosen by the keys the menu takes while it is open.
    ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + kMenuButton));
    const qint64 pid = run->program.process.processId();
    ASSERT_TRUE(waitFor([&] {
        const QStringList windows = topLevelsBottomToTop();
        return std::any_of(windows.begin(), windows.end(), [&](const QString& window) {
            return window != domivo && isWindowOf(window, pid) && isViewable(window);
        });
    }, 60000)) << "no menu after a click on its button";
    for (const unsigned long key : {XK_Down, XK_Right, XK_Down, XK_Return})
        ASSERT_TRUE(pressKeys({key}));
    ASSERT_TRUE(waitFor([&] { return !inputFocus().isEmpty() && inputFocus() != domivo; }, 60000)) << "no open dialog";
    QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-open-dialog.png")});
    ASSERT_TRUE(typeText(file));
    ASSERT_TRUE(pressKeys({XK_Return}));
    // An open design joins the recent list.
    const QString recent = run->program.path("/appState/recent.txt");
    ASSERT_TRUE(waitFor([&] { return QString::fromUtf8(readFileBytes(recent)).contains(file.toLower()); }, 60000))
        << "the design did not open";

    ASSERT_TRUE(movePointer(offTheWindow()));
    ASSERT_TRUE(waitFor([&] { return inputFocus() == domivo; }, 60000))
        << "the keyboard went to " << inputFocus().toStdString() << " instead of the main window";
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(pressKeys({XK_Control_L, XK_s}));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(file).size() > 0; }, 60000)) << "Ctrl+S did nothing";
}

// Without a window manager the 3D window of 2D+3D, chosen with the help open, came over the
// help's 关闭, and a click there reached the 3D view. The help stays above it, and its 关闭
// takes the click.
TEST_F(ProgramRunPastLogin, WithoutAWindowManagerTheHelpStaysAboveTheThreeDWindow)
{
    const QString domivo = run->domivo;
    const qint64 pid = run->program.process.processId();
    ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + kHelpButton));
    QString help;
    ASSERT_TRUE(waitFor([&] { return !(help = viewableWindow(QStringLiteral("帮助"), pid)).isEmpty(); }, 60000))
        << "no help window after a click on 帮助";
    ASSERT_TRUE(pointerClick(screenRect(domivo).topLeft() + k2d3dButton));
    QString detached;
    ASSERT_TRUE(waitFor([&] { return !(detached = viewableWindow(QStringLiteral("3D视图"), pid)).isEmpty(); }, 60000))
        << "no 3D window after a click on 2D+3D";
    const QPoint close = screenRect(help).topLeft() + helpCloseButton(screenRect(help).width());
    ASSERT_TRUE(screenRect(detached).contains(close)) << "the 3D window stands clear of the help: this shows nothing";
    const bool above = waitFor([&] {
        const QStringList stack = topLevelsBottomToTop();
        return isViewable(help) && stack.indexOf(help) > stack.indexOf(detached);
    }, 60000);
    QProcess::execute("import", {"-window", "root", QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-help-over-2d3d.png")});
    EXPECT_TRUE(above) << "the 3D window stands above the help";
    ASSERT_TRUE(pointerClick(close));
    EXPECT_TRUE(waitFor([&] { return !isViewable(help); }, 60000)) << "the click on 关闭 did not reach the help";
}
