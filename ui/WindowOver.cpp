#include "ui/WindowOver.h"

#include "ui/WindowFrame.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

void placeOver(QWidget* shown, QWidget* over)
{
    // The frame a window manager adds is known only once the window is shown.
    const QSize frame = shown->frameGeometry().size() - shown->size();
    QRect place(QPoint(), shown->size() + frame);
    place.moveCenter(over->frameGeometry().center());
    if (const QScreen* screen = over->screen())
        place = keptOnArea(place, screen->availableGeometry());
    shown->resize(place.size() - frame);
    shown->move(place.topLeft());
}

} // namespace

void showOverWindow(QWidget* shown, QWidget* over)
{
    const bool opening = !shown->isVisible();
    if (opening)
        placeOver(shown, over);
    // A window that a window manager minimised comes back where it was.
    if (shown->isMinimized())
        shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
    shown->show();
    if (opening)
        placeOver(shown, over);
    shown->raise();
    shown->activateWindow();
}

void standOn(QWidget* shown, QWidget* window)
{
    window->winId();
    shown->winId();
    QWindow* handle = shown->windowHandle();
    if (!handle || handle->transientParent() == window->windowHandle())
        return;
    handle->setTransientParent(window->windowHandle());
    if (shown->isVisible()) {
        shown->hide();
        shown->show();
    }
}
