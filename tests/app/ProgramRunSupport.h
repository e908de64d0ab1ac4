#pragma once

// What the tests of the running program share: a program folder of its own, an X server of
// its own, and the X windows of the program as a person and a window manager meet them.

#include "support/WebStandIn.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <utility>

// Where the main window's controls are, from its top-left corner: 帮助 and 文本 on the plan's
// tool panel, which stands below the title strip, 5 pixels in.
inline const QPoint kHelpButton(5 + 1060 + 25, 30 + 20 + 31);
inline const QPoint kTextButton(5 + 910 + 35, 30 + 26 + 13);
// The view-mode buttons of the title strip and the button of the application menu.
inline const QPoint k2dButton(241 + 15, 5 + 12);
inline const QPoint k3dButton(272 + 15, 5 + 12);
inline const QPoint k2d3dButton(303 + 25, 5 + 12);
inline const QPoint kMenuButton(21 + 45, 1 + 14);

// The help window's close button, last in its top row, inside the window's 11-pixel margin.
inline QPoint helpCloseButton(int helpWidth)
{
    return QPoint(helpWidth - 11 - 20, 11 + 12);
}

// The build's program folder, where the test program itself lies.
QString bin();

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
    // The engine's files and the shipped data, as they lie beside the program.
    void copyShippedData()
    {
        for (const char* folder : {"engine", "data", "facility3d", "icon", "innersymbol", "help"})
            QProcess::execute("cp", {"-r", bin() + "/" + folder, dir.path()});
    }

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
bool isWindowOf(const QString& window, qint64 pid);

// The id of a viewable top-level X window with exactly this title and more than a pixel
// across (the application's hidden leader window has the program's name too), or empty.
// With a process id, only that process's windows count: other tests may run other copies of
// the program on the same X server.
QString viewableWindow(const QString& title, qint64 pid = 0);

// Where the top-level window with this title sits, from the window tree.
QPoint windowPosition(const QString& title);

// An X server of the test's own for as long as it lives: the suite's other GL tests open
// windows on the shared server, and a grab of a window they cover shows theirs.
class PrivateXServer {
public:
    explicit PrivateXServer(const QSize& screen = QSize(1280, 1024)) : m_previous(qgetenv("DISPLAY"))
    {
        // Without -noreset the server resets whenever its last client leaves, and a client that
        // comes during the reset (the window manager, after a probe) fails to open the display.
        const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray number;
        QDeadlineTimer deadline(10000);
        while (!number.contains('\n') && !deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime())))
            number += m_server.readAllStandardOutput();
        // A client that comes as the server names its display may still be turned away.
        if (!number.trimmed().isEmpty() && takesClients(":" + number.trimmed(), 10000)) {
            m_display = ":" + number.trimmed();
            qputenv("DISPLAY", m_display);
        }
    }
    ~PrivateXServer()
    {
        qputenv("DISPLAY", m_previous);
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000))
            m_windowManager.kill();
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    bool running() const { return !m_display.isEmpty(); }
    static bool hasWindowManager();
    // Starts Debian's openbox on the server and waits until it manages windows; what went
    // wrong when it does not within 10 s.
    QString startWindowManager();

private:
    static bool takesClients(const QByteArray& display, int timeoutMs);

    QProcess m_server;
    QProcess m_windowManager;
    QByteArray m_previous;
    QByteArray m_display;
};

QSize screenSize();

// A left click at (x, y) inside the X window, delivered to the client that made the window
// as the server would deliver a real one.
bool clickInWindow(const QString& window, int x, int y);

// A press and release of the key in the X window, delivered to the client that made the
// window as the server would deliver a real one.
bool pressKeyInWindow(const QString& window, unsigned long keySym);

// What xwininfo says of one window, or empty when the window does not exist.
QString windowInfo(const QString& window);

bool isViewable(const QString& window);

// The window's rectangle on the screen.
QRect screenRect(const QString& window);

// The windows below this one, at any depth, that have exactly this size.
QStringList descendantsOfSize(const QString& window, const QSize& size);

QImage grabWindow(const QString& window, const QString& file);

// Over the part both pictures show from their top-left corner (a window partly off the
// screen is grabbed cut short): the share of pixels that differ by more than 8 levels in some
// channel, and the mean difference per channel.
std::pair<double, double> pictureDifference(const QImage& a, const QImage& b);

int distinctColours(const QImage& image);

bool waitFor(const std::function<bool()>& done, int timeoutMs);

// The view's picture once two grabs 300 ms apart agree: a software renderer under load may
// still be drawing the first frames at the new size when a fixed wait ends.
QImage settledGrab(const QString& window, const QString& file, int timeoutMs = 10000);

// Starts the program on X, served by the stand-in, which announces the version the program
// ships, so that nothing is asked.
void startServedBy(WebStandIn& standIn, ProgramFolder& program);

// Asks the X window to close, as a window manager's close button does.
bool closeWindow(const QString& window);

// The share of pixels darker than 16 in every channel.
double blackShare(const QImage& image);

// Starts the program as startServedBy does and waits for the login to let it through: the
// main window's id, or empty when it did not come within a minute.
QString startPastLogin(WebStandIn& standIn, ProgramFolder& program);

// The top-level windows, mapped or not, from the bottom of the stack to its top; without a
// window manager these are the program's own windows.
QStringList topLevelsBottomToTop();

// Windows under a window manager, which puts each top-level window into a frame of its own:
// the program's windows are its clients, no longer children of the root.

// The window manager's clients from the bottom of the stack to its top.
QStringList clientsBottomToTop();
// The viewable client with exactly this title (UTF-8) of the process, or empty.
QString managedWindow(const QString& title, qint64 pid);
// The window the client is transient for, or empty.
QString transientFor(const QString& window);
// What the window manager lets the user do with the client (_NET_WM_ALLOWED_ACTIONS: the
// names, as _NET_WM_ACTION_MINIMIZE); empty before it manages the client.
QStringList allowedActions(const QString& window);
// The client that has the input focus, as the window manager announces it, or empty.
QString activeWindow();
// A left click at the screen point through the X server's pointer, as a person's hand makes
// it: the window manager sees it too, and raises and focuses what it clicks.
bool pointerClick(const QPoint& screenPoint);
// Moves the X server's pointer to the screen point, as a person's hand does.
bool movePointer(const QPoint& screenPoint);
// Asks the window manager to close the window, as its close button does.
bool askWindowManagerToClose(const QString& window);
// Asks for a new size of the client, as a drag of the frame's edge does; the window manager
// decides what it gets.
bool askForSize(const QString& window, const QSize& size);
// The client's rectangle on the screen with the frame the window manager draws around it
// (_NET_FRAME_EXTENTS); the client's own rectangle while the frame is not known.
QRect framedRect(const QString& window);
// Asks the window manager to minimise the window, as its minimise button does.
bool askWindowManagerToMinimise(const QString& window);
// Asks the window manager to bring the window to the front, as a click on its panel entry
// does; a minimised window comes back.
bool askWindowManagerToActivate(const QString& window);
// Asks the window manager to maximise the window, as its maximise button does.
bool askWindowManagerToMaximise(const QString& window);

// Keys as a person's hand presses them, through the X server's keyboard (XTest): they go to
// whichever window has the input focus. The keys are pressed in order and released in reverse.
bool pressKeys(std::initializer_list<unsigned long> keySyms);
// Types the text (letters, digits and ASCII punctuation) key by key, with Shift where a
// character needs it.
bool typeText(const QString& text);
// The window that has the X input focus, or empty when it is the root window or none.
QString inputFocus();
