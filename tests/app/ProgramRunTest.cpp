#include "foundation/Files.h"
#include "support/WebStandIn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cmath>

namespace {
// The build's program folder, where the test program itself lies.
QString bin()
{
    return QCoreApplication::applicationDirPath();
}

// A program folder of its own: the program follows /proc/self/exe to its folder, so the
// executable is copied there, not linked.
struct ProgramFolder {
    QTemporaryDir dir;
    QProcess process;

    // The folder's name ends in "name" (Chinese folder names are common among users).
    explicit ProgramFolder(const QString& name = QStringLiteral("XXXXXX"))
        : dir(QDir::tempPath() + "/domivo-" + name)
    {
        QFile::copy(bin() + "/Domivo", dir.filePath("Domivo"));
        QFile::copy(bin() + "/fversion.dat", dir.filePath("fversion.dat"));
        QFile::copy(bin() + "/ui_def_geometry.dat", dir.filePath("ui_def_geometry.dat"));
    }
    ~ProgramFolder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString path(const QString& relative) const { return dir.path() + relative; }

    void start(const QString& platform, const QString& locale = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        // The X platform's accessibility bus keeps blocks the leak checker cannot trace; our
        // own code is leak-checked by the offscreen runs.
        if (platform == "xcb")
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        if (!locale.isEmpty()) {
            environment.insert("LC_ALL", locale);
            environment.insert("LANG", locale);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(dir.filePath("Domivo"), QStringList());
    }
};

// Whether the X window belongs to the process (Qt names it in _NET_WM_PID).
bool isWindowOf(const QString& window, qint64 pid)
{
    QProcess property;
    property.start("xprop", {"-id", window, "_NET_WM_PID"});
    property.waitForFinished(5000);
    return property.readAllStandardOutput().trimmed().endsWith(" = " + QByteArray::number(pid));
}

// The id of a viewable top-level X window with exactly this title and more than a pixel
// across (the application's hidden leader window has the program's name too), or empty.
// With a process id, only that process's windows count: other tests may run other copies of
// the program on the same X server.
QString viewableWindow(const QString& title, qint64 pid = 0)
{
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    const QRegularExpression line("^\\s*(0x[0-9a-f]+) \"" + QRegularExpression::escape(title)
                                  + "\": \\(.*\\)\\s+(\\d+)x(\\d+)", QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(QString::fromUtf8(tree.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.captured(2).toInt() <= 1 || (pid != 0 && !isWindowOf(match.captured(1), pid)))
            continue;
        QProcess info;
        info.start("xwininfo", {"-id", match.captured(1)});
        info.waitForFinished(5000);
        if (info.readAllStandardOutput().contains("Map State: IsViewable"))
            return match.captured(1);
    }
    return {};
}

// Where the top-level window with this title sits, from the window tree.
QPoint windowPosition(const QString& title)
{
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    const QRegularExpression line("\"" + QRegularExpression::escape(title)
                                  + R"(": \(.*\)\s+\d+x\d+\+(-?\d+)\+(-?\d+))");
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(tree.readAllStandardOutput()));
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}

// An X server of the test's own for as long as it lives: the suite's other GL tests open
// windows on the shared server, and a grab of a window they cover shows theirs.
class PrivateXServer {
public:
    PrivateXServer() : m_previous(qgetenv("DISPLAY"))
    {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray number;
        QDeadlineTimer deadline(10000);
        while (!number.contains('\n') && !deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime())))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty()) {
            m_display = ":" + number.trimmed();
            qputenv("DISPLAY", m_display);
        }
    }
    ~PrivateXServer()
    {
        qputenv("DISPLAY", m_previous);
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    bool running() const { return !m_display.isEmpty(); }

private:
    QProcess m_server;
    QByteArray m_previous;
    QByteArray m_display;
};

QSize screenSize()
{
    QProcess root;
    root.start("xwininfo", {"-root"});
    root.waitForFinished(5000);
    const QString text = QString::fromUtf8(root.readAllStandardOutput());
    const auto number = [&](const char* name) {
        return QRegularExpression(QString(R"(%1: (\d+))").arg(name)).match(text).captured(1).toInt();
    };
    return QSize(number("Width"), number("Height"));
}

// A left click at (x, y) inside the X window, delivered to the client that made the window
// as the server would deliver a real one.
bool clickInWindow(const QString& window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window target = window.toULong(nullptr, 16);
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = target;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    Window child;
    XTranslateCoordinates(display, target, event.xbutton.root, x, y, &event.xbutton.x_root, &event.xbutton.y_root,
                          &child);
    bool sent = XSendEvent(display, target, True, 0, &event) != 0;
    event.xbutton.type = ButtonRelease;
    event.xbutton.state = Button1Mask;
    sent = XSendEvent(display, target, True, 0, &event) != 0 && sent;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

// A press and release of the key in the X window, delivered to the client that made the
// window as the server would deliver a real one.
bool pressKeyInWindow(const QString& window, KeySym key)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window.toULong(nullptr, 16);
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, key);
    bool sent = XSendEvent(display, event.xkey.window, True, KeyPressMask, &event) != 0;
    event.xkey.type = KeyRelease;
    sent = XSendEvent(display, event.xkey.window, True, KeyReleaseMask, &event) != 0 && sent;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

// What xwininfo says of one window, or empty when the window does not exist.
QString windowInfo(const QString& window)
{
    QProcess info;
    info.start("xwininfo", {"-id", window});
    info.waitForFinished(5000);
    return info.exitCode() == 0 ? QString::fromUtf8(info.readAllStandardOutput()) : QString();
}

bool isViewable(const QString& window)
{
    return windowInfo(window).contains("Map State: IsViewable");
}

// The window's rectangle on the screen.
QRect screenRect(const QString& window)
{
    const QString info = windowInfo(window);
    const auto number = [&](const char* name) {
        return QRegularExpression(QString(R"(%1:\s+(-?\d+))").arg(name)).match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

// The windows below this one, at any depth, that have exactly this size.
QStringList descendantsOfSize(const QString& window, const QSize& size)
{
    QProcess tree;
    tree.start("xwininfo", {"-id", window, "-tree"});
    tree.waitForFinished(5000);
    const QRegularExpression line(QString(R"(^\s*(0x[0-9a-f]+) .*\)\s+%1x%2[+-])").arg(size.width()).arg(size.height()),
                                  QRegularExpression::MultilineOption);
    QStringList found;
    auto matches = line.globalMatch(QString::fromUtf8(tree.readAllStandardOutput()));
    while (matches.hasNext())
        found << matches.next().captured(1);
    return found;
}

QImage grabWindow(const QString& window, const QString& file)
{
    QFile::remove(file);
    QProcess::execute("import", {"-window", window, file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Over the part both pictures show from their top-left corner (a window partly off the
// screen is grabbed cut short): the share of pixels that differ by more than 8 levels in some
// channel, and the mean difference per channel.
std::pair<double, double> pictureDifference(const QImage& a, const QImage& b)
{
    const QSize common = a.size().boundedTo(b.size());
    qint64 off = 0;
    double sum = 0;
    for (int y = 0; y < common.height(); ++y) {
        for (int x = 0; x < common.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d[3] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))};
            sum += d[0] + d[1] + d[2];
            off += std::max({d[0], d[1], d[2]}) > 8;
        }
    }
    const double count = std::max(double(common.width()) * common.height(), 1.0);
    return {off / count, sum / (3 * count)};
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(100);
    return done();
}

// The view's picture once two grabs 300 ms apart agree: a software renderer under load may
// still be drawing the first frames at the new size when a fixed wait ends.
QImage settledGrab(const QString& window, const QString& file, int timeoutMs = 10000)
{
    QImage last = grabWindow(window, file);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QThread::msleep(300);
        const QImage next = grabWindow(window, file);
        const bool same = next.size() == last.size() && pictureDifference(last, next).first <= 0.001;
        last = next;
        if (same && distinctColours(last) > 20)
            break;
    }
    return last;
}
// Starts the program on X, served by the stand-in, which announces the version the program
// ships, so that nothing is asked.
void startServedBy(WebStandIn& standIn, ProgramFolder& program)
{
    QFile::copy(bin() + "/fversion.dat", standIn.programFolder() + "/fversion.dat");
    QDir(program.dir.path()).mkdir("appState");
    writeFileBytes(standIn.host().toUtf8() + "\n", program.path("/appState/webhost.txt"));
    program.start("xcb");
}

// Asks the X window to close, as a window manager's close button does.
bool closeWindow(const QString& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong(nullptr, 16);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

// The share of pixels darker than 16 in every channel.
double blackShare(const QImage& image)
{
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            black += std::max({qRed(p), qGreen(p), qBlue(p)}) < 16;
        }
    }
    return double(black) / qMax(qint64(image.width()) * image.height(), qint64(1));
}

// Starts the program as startServedBy does and waits for the login to let it through: the
// main window's id, or empty when it did not come within 15 s.
QString startPastLogin(WebStandIn& standIn, ProgramFolder& program)
{
    startServedBy(standIn, program);
    QString window;
    const qint64 pid = program.process.processId();
    waitFor([&] { return !(window = viewableWindow("Domivo", pid)).isEmpty(); }, 15000);
    return window;
}
} // namespace

TEST(ProgramRun, FreshFolderGetsItsStateFolderBeforeTheFirstLogLine)
{
    // A Chinese folder name under the plain "C" locale: the program still finds its folder.
    ProgramFolder program(QStringLiteral("家居设计-XXXXXX"));
    ASSERT_TRUE(fileExists(program.path("/Domivo")));
    QFile::remove(program.path("/fversion.dat"));
    program.start("offscreen", "C");
    const QString log = program.path("/appState/log.txt");
    EXPECT_TRUE(waitFor([&] { return readFileBytes(log).startsWith("app is start\r\n"); }, 15000))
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
    ASSERT_TRUE(waitFor([&] { return readFileBytes(log).contains("app is start"); }, 15000));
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
    ASSERT_FALSE(window.isEmpty()) << "no window titled Domivo within 15 s";

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString shot = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-after-login.png");
    QFile::remove(shot);
    // The window needs a moment to paint its first frame.
    QThread::msleep(500);
    QProcess::execute("import", {"-window", window, shot});
    const QImage image(shot);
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
                        15000));
    bool asked = false;
    ASSERT_TRUE(waitFor([&] {
        for (const QJsonObject& request : standIn.requests())
            asked = asked || request.value("path").toString().startsWith("/v2/get_login_qr.ashx");
        return asked;
    }, 5000));

    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString shot = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/domivo-login-waiting.png");
    const QImage waiting = settledGrab(login, shot, 3000);
    ASSERT_FALSE(waiting.isNull());
    EXPECT_LT(blackShare(waiting), 0.2) << "see " << shot.toStdString();
    EXPECT_GT(distinctColours(waiting), 3) << "no text in the window; see " << shot.toStdString();

    ASSERT_TRUE(closeWindow(login));
    ASSERT_TRUE(program.process.waitForFinished(5000)) << "still running 5 s after the login window closed";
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
    ASSERT_TRUE(waitFor([&] { return !(question = viewableWindow(QStringLiteral("检查新版本"), pid)).isEmpty(); }, 15000))
        << "the program did not ask about the update";
    ASSERT_TRUE(pressKeyInWindow(question, XK_Return)); // its first button, "Yes"
    ASSERT_TRUE(waitFor([&] { return !isViewable(question); }, 5000));

    QString note;
    ASSERT_TRUE(waitFor([&] { return !(note = viewableWindow(QStringLiteral("检查新版本"))).isEmpty(); }, 15000))
        << "the launcher said nothing";
    EXPECT_FALSE(isWindowOf(note, pid)) << "the note is the launcher's";
    EXPECT_FALSE(program.process.waitForFinished(0)) << "the program ended before any update was under way";
    ASSERT_TRUE(closeWindow(note));

    EXPECT_TRUE(waitFor([&] { return !viewableWindow("Domivo", pid).isEmpty(); }, 15000))
        << "no main window once the launcher had updated nothing";
    EXPECT_FALSE(program.process.waitForFinished(0));
}

TEST(ProgramRun, The3DViewStartsInTheMainWindowAndKeepsItsWindowThroughTheDetachedMode)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (the suite runs under xvfb-run)";
    const PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
    ProgramFolder program;
    // The engine's files and the shipped data, as they lie beside the program.
    for (const char* folder : {"engine", "data", "facility3d", "icon", "innersymbol"})
        QProcess::execute("cp", {"-r", bin() + "/" + folder, program.dir.path()});
    const QString domivo = startPastLogin(standIn, program);
    ASSERT_FALSE(domivo.isEmpty()) << "no window titled Domivo within 15 s";
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    const QString artefacts = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    const QString log = program.path("/appState/log.txt");

    // The 3D button of the title strip.
    ASSERT_TRUE(clickInWindow(domivo, 272 + 15, 5 + 12));
    // The label over the view is a window of its own, 171 x 41: seen with its text over the
    // view while the engine starts, gone once it tried.
    QStringList labels;
    ASSERT_TRUE(waitFor([&] {
        labels = descendantsOfSize(domivo, QSize(171, 41));
        return labels.size() == 1 && isViewable(labels.front());
    }, 2000));
    const QString label = labels.front();
    const QRect labelRect = screenRect(label);
    QProcess::execute("import", {"-window", "root", "-crop",
                                 QString("%1x%2+%3+%4").arg(labelRect.width()).arg(labelRect.height())
                                     .arg(labelRect.x()).arg(labelRect.y()),
                                 artefacts + "/domivo-3d-label.png"});
    EXPECT_GT(distinctColours(QImage(artefacts + "/domivo-3d-label.png").convertToFormat(QImage::Format_RGB32)), 3)
        << "no text where the label stands";
    EXPECT_TRUE(waitFor([&] { return !isViewable(label); }, 3000)) << "the label still shows 3 s after the click";
    const QRegularExpression opened(R"(render window opened in native window (\d+), (\d+) x (\d+))");
    QRegularExpressionMatch match;
    ASSERT_TRUE(waitFor([&] { return (match = opened.match(QString::fromUtf8(readFileBytes(log)))).hasMatch(); }, 3000))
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
    ASSERT_TRUE(clickInWindow(domivo, 303 + 25, 5 + 12));
    QString detached;
    ASSERT_TRUE(waitFor([&] { return !(detached = viewableWindow(QStringLiteral("3D视图"), program.process.processId())).isEmpty(); }, 5000));
    EXPECT_TRUE(waitFor([&] { return isViewable(inner) && screenRect(detached).contains(screenRect(inner)); }, 3000));
    // Where there is no room beside the main window, the detached window is kept whole on the
    // screen and shares it with the main window, whose view buttons stay within reach.
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(screenRect(detached)));
    EXPECT_FALSE(screenRect(detached).contains(screenRect(domivo).topLeft() + QPoint(303 + 25, 5 + 12)))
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
    ASSERT_TRUE(clickInWindow(domivo, 272 + 15, 5 + 12));
    EXPECT_TRUE(waitFor([&] { return isViewable(inner) && screenRect(domivo).contains(screenRect(inner)); }, 3000));
    EXPECT_TRUE(viewableWindow(QStringLiteral("3D视图"), program.process.processId()).isEmpty());
    EXPECT_GT(distinctColours(settledGrab(inner, artefacts + "/domivo-3d-view-again.png")), 20);

    // Closing ends the render window before its native window: the program exits cleanly.
    const QRect main = screenRect(domivo);
    ASSERT_TRUE(clickInWindow(domivo, main.width() - 15, 13));
    ASSERT_TRUE(program.process.waitForFinished(15000)) << "still running after the close button";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
}
