#pragma once

// The X server as a person's hand and a window manager meet it, for the tests of the running
// program's windows under a window manager. Included last: X's headers define plain words
// (None, Success, Bool) as macros.

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct XHand {
    Display* display = XOpenDisplay(nullptr);
    ~XHand()
    {
        if (display)
            XCloseDisplay(display);
    }
    void moveTo(const QPoint& at)
    {
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XSync(display, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(display, Button1, down, CurrentTime);
        XSync(display, False);
    }
    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
        XSync(display, False);
    }
    void click(const QPoint& at)
    {
        moveTo(at);
        button(true);
        button(false);
    }
    // The window manager's clients from the bottom of the stack to its top.
    std::vector<WId> stack()
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<WId> clients;
        if (XGetWindowProperty(display, DefaultRootWindow(display),
                               XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False), 0, 1 << 16, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success && data) {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            clients.assign(windows, windows + count);
            XFree(data);
        }
        return clients;
    }
    // Waits until the window manager has handled every event that came before: it answers a
    // new window's request for its frame extents in turn, after them.
    bool settled()
    {
        const Window root = DefaultRootWindow(display);
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = probe;
        request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(display, False);
        const bool answered = QTest::qWaitFor([&] { return framed(probe); }, 60000);
        XDestroyWindow(display, probe);
        XSync(display, False);
        return answered;
    }
    // Whether the window manager has framed the client (it announces the frame's extents).
    bool framed(WId window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool known = XGetWindowProperty(display, Window(window), XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                                              0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data && count == 4;
        if (data)
            XFree(data);
        return known;
    }
    // A point of the widget on the screen, 20 pixels in from one of its corners, that the
    // window lies clear of (with a margin); (-1, -1) when the window covers all four.
    static QPoint besideWindow(QWidget* clicked, const QRect& window)
    {
        const QRect area(clicked->mapToGlobal(QPoint(0, 0)), clicked->size());
        for (const QPoint& at : {area.topLeft() + QPoint(20, 20), area.bottomRight() - QPoint(20, 20),
                                 QPoint(area.left() + 20, area.bottom() - 20), QPoint(area.right() - 20, area.top() + 20)})
            if (!window.adjusted(-10, -10, 10, 10).contains(at))
                return at;
        return QPoint(-1, -1);
    }
};

// Index of the window in the stack, -1 when it is not there.
inline int stackIndex(const std::vector<WId>& stack, WId window)
{
    const auto found = std::find(stack.begin(), stack.end(), window);
    return found == stack.end() ? -1 : int(found - stack.begin());
}
