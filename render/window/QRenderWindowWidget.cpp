/*
 * Turns Qt's mouse, wheel and key events on the native window into input records and hands them to
 * the view service, when there is one. Each record is a local variable passed by pointer, gone
 * once the event is handled. Held keys are tracked apart from delivery, so a key counts as held
 * even when its press is not sent on.
 */
#include "render/window/QRenderWindowWidget.h"

#include "foundation/EventBoundary.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

int32_t modifierBits(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Ctrl with Shift gives 1 | 2 = 3. Other modifiers, such as the keypad flag,
    // are dropped.
    int32_t bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= View3DCtrl;
    if (modifiers & Qt::ShiftModifier)
        bits |= View3DShift;
    if (modifiers & Qt::AltModifier)
        bits |= View3DAlt;
    return bits;
}

int32_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return View3DLeftButton;
    case Qt::RightButton: return View3DRightButton;
    case Qt::MiddleButton: return View3DMiddleButton;
    default: return 0;
    }
}

View3DMouseEvent mouseRecord(const QMouseEvent* event)
{
    View3DMouseEvent record;
    record.x = event->pos().x();
    record.y = event->pos().y();
    record.modifiers = modifierBits(event->modifiers());
    return record;
}

} // namespace

QRenderWindowWidget::QRenderWindowWidget(QWidget* parent)
    : QWidget(parent)
{
    // A native window of its own gives the engine a handle to render into. The next three
    // attributes, with the null paintEngine(), keep Qt from painting or clearing over the picture.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and hovering would send
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

QRenderWindowWidget::~QRenderWindowWidget()
{
    if (m_hostsEngine)
        RenderEngine::instance()->destroyRenderWindow();
}

void QRenderWindowWidget::paintEvent(QPaintEvent*)
{
    if (m_hostsEngine)
        RenderEngine::requestFrame();
}

// The press is delivered before the focus is taken, and a button without a code leaves the focus
// alone.
void QRenderWindowWidget::mousePressEvent(QMouseEvent* event)
{
    // Qt's implicit grab keeps the moves and the release with this widget during a drag.
    if (sendButton(event, &IView3DService::mousePressed))
        setFocus(Qt::MouseFocusReason);
}

void QRenderWindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    sendButton(event, &IView3DService::mouseReleased);
}

bool QRenderWindowWidget::sendButton(QMouseEvent* event, void (IView3DService::*deliver)(View3DMouseEvent*))
{
    // button() names the one button that changed, not those still held: pressing right during a
    // left drag sends View3DRightButton.
    const int32_t button = buttonCode(event->button());
    if (button == 0)
        return false;
    View3DMouseEvent record = mouseRecord(event);
    record.button = button;
    if (IView3DService* service = IView3DService::instance())
        (service->*deliver)(&record);
    return true;
}

void QRenderWindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    View3DMouseEvent record = mouseRecord(event);
    if (IView3DService* service = IView3DService::instance())
        service->mouseMoved(&record);
}

void QRenderWindowWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal turn has no vertical delta; it sends no record and takes no focus.
    if (delta == 0)
        return;
    View3DMouseEvent record;
    // As the wheel message gave them: screen coordinates.
    record.x = event->globalPosition().toPoint().x();
    record.y = event->globalPosition().toPoint().y();
    record.wheelDelta = delta;
    record.modifiers = modifierBits(event->modifiers());
    if (IView3DService* service = IView3DService::instance())
        service->wheelTurned(&record);
    setFocus(Qt::MouseFocusReason);
}

void QRenderWindowWidget::keyPressEvent(QKeyEvent* event)
{
    const int virtualKey = virtualKeyFromQtKey(event->key());
    // This comes before the Alt test, so keys pressed with Alt are tracked too. Auto-repeats are
    // not recorded again but still go to the service below.
    if (!event->isAutoRepeat())
        HeldKeys::press(virtualKey);
    // Keys pressed with Alt are system keys: they belong to the window's menus.
    if (virtualKey == 0 || (event->modifiers() & Qt::AltModifier))
        return;
    View3DKeyEvent record;
    record.virtualKey = virtualKey;
    record.modifiers = modifierBits(event->modifiers());
    if (IView3DService* service = IView3DService::instance())
        service->keyPressed(&record);
}

void QRenderWindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Qt can report releases for auto-repeat while the key is still down; taking those would mark
    // a held key as up.
    if (!event->isAutoRepeat())
        HeldKeys::release(virtualKeyFromQtKey(event->key()));
}

void QRenderWindowWidget::leaveEvent(QEvent* event)
{
    // A hover shown for the place the pointer left would stay in the picture, behind the
    // dialog of a panel button the pointer went to, until the pointer came back.
    EventBoundary::run("3D view left", [] {
        if (IView3DService* service = IView3DService::instance())
            service->pointerLeft();
    });
    QWidget::leaveEvent(event);
}

void QRenderWindowWidget::focusOutEvent(QFocusEvent* event)
{
    // Releases made while another window has the focus never arrive here.
    HeldKeys::clear();
    QWidget::focusOutEvent(event);
}
