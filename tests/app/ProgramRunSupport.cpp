#include "ProgramRunSupport.h"

#include "foundation/Files.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Xlib's own handler ends the process at the first error: a window the program ends (a 3D
// window left, a dialog closed) between its listing and a question about it is no fault.
int ignoreGoneWindows(Display*, XErrorEvent*)
{
    return 0;
}
const auto previousErrorHandler = XSetErrorHandler(ignoreGoneWindows);

} // namespace

// The build's program folder, where the test program itself lies.
QString bin()
{
    return QCoreApplication::applicationDirPath();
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
bool pressKeyInWindow(const QString& window, unsigned long keySym)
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
    event.xkey.keycode = XKeysymToKeycode(display, keySym);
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

// A window that is moved into another (the 3D view's, between the main window and its own,
// or any window into a window manager's frame) is unmapped and mapped again by the server,
// and cannot be read for that moment: import writes nothing, and it is asked again a while.
// Told of a window that is gone, import waits for a click to choose one: it gets a deadline.
QImage grabWindow(const QString& window, const QString& file)
{
    QImage image;
    waitFor([&] {
        QFile::remove(file);
        QProcess import;
        import.start("import", {"-window", window, file});
        if (!import.waitForFinished(5000))
            import.kill();
        import.waitForFinished(1000);
        image = QImage(file);
        return !image.isNull();
    }, 10000);
    return image.convertToFormat(QImage::Format_RGB32);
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
    // Asked once a round and answered as soon as it holds: asked again after holding, a
    // condition that records what it found (a window that a moment later is remapped) would
    // lose it.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

// The view's picture once two grabs 300 ms apart agree: a software renderer under load may
// still be drawing the first frames at the new size when a fixed wait ends.
QImage settledGrab(const QString& window, const QString& file, int timeoutMs)
{
    QImage last = grabWindow(window, file);
    QDeadlineTimer deadline(timeoutMs);
    for (int attempt = 0; attempt < 3 && !deadline.hasExpired(); ++attempt) {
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
// main window's id, or empty when it did not come within a minute.
QString startPastLogin(WebStandIn& standIn, ProgramFolder& program)
{
    startServedBy(standIn, program);
    QString window;
    const qint64 pid = program.process.processId();
    waitFor([&] { return !(window = viewableWindow("Domivo", pid)).isEmpty(); }, 60000);
    return window;
}

namespace {

// An X connection for as long as it lives.
struct XConnection {
    Display* display = XOpenDisplay(nullptr);
    ~XConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

Window windowId(const QString& window)
{
    return window.toULong(nullptr, 16);
}

QString windowName(Window window)
{
    return "0x" + QString::number(window, 16);
}

// A property of the window: its items, each of format bits (8 or 32; 32-bit items come as
// longs), or empty when the window has none.
QByteArray windowProperty(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, type, &actualType,
                           &format, &count, &after, &data) == Success && data) {
        const int itemSize = format == 32 ? int(sizeof(long)) : format / 8;
        bytes = QByteArray(reinterpret_cast<const char*>(data), int(count) * itemSize);
        XFree(data);
    }
    return bytes;
}

std::vector<Window> windowList(Display* display, Window window, const char* name, Atom type)
{
    const QByteArray bytes = windowProperty(display, window, name, type);
    std::vector<Window> windows(size_t(bytes.size()) / sizeof(long));
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i] = Window(reinterpret_cast<const long*>(bytes.constData())[i]);
    return windows;
}

bool sendToRoot(Display* display, Window window, const char* message, std::initializer_list<long> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data)
        event.xclient.data.l[i++] = value;
    const bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    XFlush(display);
    return sent;
}

} // namespace

bool PrivateXServer::takesClients(const QByteArray& display, int timeoutMs)
{
    return waitFor([&] {
        Display* x = XOpenDisplay(display.constData());
        if (x)
            XCloseDisplay(x);
        return x != nullptr;
    }, timeoutMs);
}

bool PrivateXServer::hasWindowManager()
{
    return !QStandardPaths::findExecutable("openbox").isEmpty();
}

QString PrivateXServer::startWindowManager()
{
    if (!running())
        return QStringLiteral("no X server");
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start("openbox", {"--sm-disable"});
    if (!m_windowManager.waitForStarted(5000))
        return "openbox did not start: " + m_windowManager.errorString();
    // A window manager holds the screen's WM_S0 selection while it manages windows.
    const bool managing = waitFor([&] {
        XConnection x;
        return m_windowManager.waitForFinished(0)
            || (x.display && XGetSelectionOwner(x.display, XInternAtom(x.display, "WM_S0", False)) != None);
    }, 10000);
    if (managing && m_windowManager.state() == QProcess::Running)
        return {};
    const QString output = QString::fromLocal8Bit(m_windowManager.readAll()).trimmed();
    return m_windowManager.state() == QProcess::Running
        ? "openbox did not take the screen within 10 s: " + output
        : QStringLiteral("openbox ended (exit %1): %2").arg(m_windowManager.exitCode()).arg(output);
}

namespace {

// The top-level windows from the bottom of the stack to its top.
std::vector<Window> rootChildren(Display* display)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return {};
    const std::vector<Window> windows(children, children + count);
    if (children)
        XFree(children);
    return windows;
}

} // namespace

QStringList topLevelsBottomToTop()
{
    XConnection x;
    QStringList windows;
    if (!x.display)
        return windows;
    for (Window window : rootChildren(x.display))
        windows << windowName(window);
    return windows;
}

QStringList clientsBottomToTop()
{
    XConnection x;
    QStringList clients;
    if (!x.display)
        return clients;
    for (Window client : windowList(x.display, DefaultRootWindow(x.display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        clients << windowName(client);
    return clients;
}

// Whether the X window belongs to the process (Qt names it in _NET_WM_PID).
bool isWindowOf(const QString& window, qint64 pid)
{
    XConnection x;
    const QByteArray bytes = x.display ? windowProperty(x.display, windowId(window), "_NET_WM_PID", XA_CARDINAL)
                                       : QByteArray();
    return bytes.size() >= int(sizeof(long)) && *reinterpret_cast<const long*>(bytes.constData()) == pid;
}

// The id of a viewable top-level X window with exactly this title and more than a pixel
// across (the application's hidden leader window has the program's name too), or empty.
// With a process id, only that process's windows count: other tests may run other copies of
// the program on the same X server.
// Qt makes a window under the program's name and gives it its title before it maps it, so
// the title is read once the window is seen mapped: read first, the login window's name
// could still be the program's as it is mapped a moment later, and it passed for the main
// window.
QString viewableWindow(const QString& title, qint64 pid)
{
    XConnection x;
    if (!x.display)
        return {};
    const std::vector<Window> windows = rootChildren(x.display);
    const Atom utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    for (const Window window : windows) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x.display, window, &attributes) || attributes.map_state != IsViewable
            || attributes.width <= 1)
            continue;
        if (QString::fromUtf8(windowProperty(x.display, window, "_NET_WM_NAME", utf8)) != title)
            continue;
        if (pid == 0 || isWindowOf(windowName(window), pid))
            return windowName(window);
    }
    return {};
}

QString managedWindow(const QString& title, qint64 pid)
{
    XConnection x;
    if (!x.display)
        return {};
    for (const QString& client : clientsBottomToTop()) {
        const QByteArray name =
            windowProperty(x.display, windowId(client), "_NET_WM_NAME", XInternAtom(x.display, "UTF8_STRING", False));
        if (QString::fromUtf8(name) == title && isWindowOf(client, pid) && isViewable(client))
            return client;
    }
    return {};
}

QString transientFor(const QString& window)
{
    XConnection x;
    Window parent = None;
    if (!x.display || !XGetTransientForHint(x.display, windowId(window), &parent) || parent == None)
        return {};
    return windowName(parent);
}

QStringList allowedActions(const QString& window)
{
    XConnection x;
    QStringList names;
    if (!x.display)
        return names;
    const QByteArray bytes = windowProperty(x.display, windowId(window), "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
    for (int i = 0; i + int(sizeof(long)) <= bytes.size(); i += int(sizeof(long))) {
        char* name = XGetAtomName(x.display, Atom(*reinterpret_cast<const long*>(bytes.constData() + i)));
        if (name) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

QString activeWindow()
{
    XConnection x;
    if (!x.display)
        return {};
    const std::vector<Window> active = windowList(x.display, DefaultRootWindow(x.display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() || active.front() == None ? QString() : windowName(active.front());
}

namespace {

// The pointer moved to the point through XTest, and then the buttons pressed and released.
bool fakePointer(const QPoint& screenPoint, bool click)
{
    XConnection x;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x.display || !XTestQueryExtension(x.display, &event, &error, &major, &minor))
        return false;
    XTestFakeMotionEvent(x.display, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    if (click) {
        XTestFakeButtonEvent(x.display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(x.display, Button1, False, CurrentTime);
    }
    XSync(x.display, False);
    return true;
}

} // namespace

bool pointerClick(const QPoint& screenPoint)
{
    return fakePointer(screenPoint, true);
}

bool movePointer(const QPoint& screenPoint)
{
    return fakePointer(screenPoint, false);
}

bool askWindowManagerToClose(const QString& window)
{
    XConnection x;
    // Source 2: a pager or a person, not the application itself.
    return x.display && sendToRoot(x.display, windowId(window), "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

bool askForSize(const QString& window, const QSize& size)
{
    XConnection x;
    if (!x.display)
        return false;
    XResizeWindow(x.display, windowId(window), unsigned(size.width()), unsigned(size.height()));
    XSync(x.display, False);
    return true;
}

QRect framedRect(const QString& window)
{
    const QRect client = screenRect(window);
    XConnection x;
    if (!x.display)
        return client;
    const QByteArray bytes = windowProperty(x.display, windowId(window), "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (bytes.size() != int(4 * sizeof(long)))
        return client;
    const long* extents = reinterpret_cast<const long*>(bytes.constData());
    // Left, right, top, bottom.
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

bool askWindowManagerToMinimise(const QString& window)
{
    XConnection x;
    return x.display && sendToRoot(x.display, windowId(window), "WM_CHANGE_STATE", {IconicState});
}

bool askWindowManagerToActivate(const QString& window)
{
    XConnection x;
    return x.display && sendToRoot(x.display, windowId(window), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

bool askWindowManagerToMaximise(const QString& window)
{
    XConnection x;
    if (!x.display)
        return false;
    const long add = 1;
    return sendToRoot(x.display, windowId(window), "_NET_WM_STATE",
                      {add, long(XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                       long(XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

bool pressKeys(std::initializer_list<unsigned long> keySyms)
{
    XConnection x;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x.display || !XTestQueryExtension(x.display, &event, &error, &major, &minor))
        return false;
    std::vector<KeyCode> codes;
    for (unsigned long symbol : keySyms) {
        const KeyCode code = XKeysymToKeycode(x.display, symbol);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    for (KeyCode code : codes)
        XTestFakeKeyEvent(x.display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(x.display, *code, False, CurrentTime);
    XSync(x.display, False);
    return true;
}

bool typeText(const QString& text)
{
    XConnection x;
    if (!x.display)
        return false;
    for (const QChar c : text) {
        // Latin-1 characters are their own key symbols.
        const KeySym symbol = c.unicode();
        const KeyCode code = XKeysymToKeycode(x.display, symbol);
        if (c.unicode() > 0x7e || code == 0)
            return false;
        const bool shifted = XkbKeycodeToKeysym(x.display, code, 0, 0) != symbol;
        const KeyCode shift = XKeysymToKeycode(x.display, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(x.display, shift, True, CurrentTime);
        XTestFakeKeyEvent(x.display, code, True, CurrentTime);
        XTestFakeKeyEvent(x.display, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(x.display, shift, False, CurrentTime);
    }
    XSync(x.display, False);
    return true;
}

QString inputFocus()
{
    XConnection x;
    if (!x.display)
        return {};
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x.display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(x.display))
        return {};
    return windowName(focus);
}
