#include "widgets/KeyboardReturn.h"

#include "foundation/EventBoundary.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// The window a shown window gives the keyboard back to, kept on the window itself.
const char* const kReturnsTo = "keyboardReturnsTo";

class KeyboardReturn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A window manager's minimise and restore come spontaneously: the window stays open.
        if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            // Qt hands the keyboard back from its own popups and tooltips.
            const Qt::WindowType kind = window->windowType();
            if (window->isWindow() && kind != Qt::Popup && kind != Qt::ToolTip)
                EventBoundary::run("keyboard return", [&] { type == QEvent::Show ? shown(window) : hidden(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool canTakeKeyboard(const QWidget* window, const QWidget* closing)
    {
        return window && window != closing && window->isVisible() && !window->isMinimized();
    }

    // Whether the keyboard was the window's as it hid; a modal window's own popups (a file
    // name's completions) hold it for it. While the user works in another program no window
    // of this one has it, and none takes it.
    static bool hadKeyboard(const QWidget* window)
    {
        const QWindow* focus = QGuiApplication::focusWindow();
        return focus && (focus == window->windowHandle() || window->isModal());
    }

    // The window active as this one shows; when none is yet (the click that opened it has
    // not given its window the keyboard yet, or another dialog has just closed), the window it
    // stands on, else the one the keyboard was last given back to.
    void shown(QWidget* window)
    {
        QWidget* returnTo = QApplication::activeWindow();
        if (!canTakeKeyboard(returnTo, window))
            returnTo = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!canTakeKeyboard(returnTo, window))
            returnTo = m_lastReturn;
        window->setProperty(kReturnsTo, QVariant::fromValue(QPointer<QWidget>(returnTo)));
    }

    void hidden(QWidget* window)
    {
        QWidget* returnTo = window->property(kReturnsTo).value<QPointer<QWidget>>();
        window->setProperty(kReturnsTo, QVariant());
        if (!canTakeKeyboard(returnTo, window))
            return;
        // A click on the window's own close button gives it the keyboard at the press; Qt may
        // hear of that only after the click has closed it, still taking the keyboard for the
        // window it returns to, while the X focus goes with the closed window to the root.
        if (!hadKeyboard(window) && QApplication::activeWindow() != returnTo)
            return;
        m_lastReturn = returnTo;
        returnTo->activateWindow();
    }

    QPointer<QWidget> m_lastReturn;
};

} // namespace

void installKeyboardReturn(QApplication& app)
{
    app.installEventFilter(new KeyboardReturn(&app));
}
