/*
 * Ties the frame's size to the engine's render window and turns widget pixels into camera rays.
 * The first resize event starts a repeating timer; each tick asks the debounce whether the size
 * has settled, and follow() passes a settled size to the engine and then places the native child
 * to match. followSizeNow() takes the same path without the wait.
 */
#include "render/window/Q3DView.h"

#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"
#include "render/window/QRenderWindowWidget.h"

#include <OgreCamera.h>
#include <QResizeEvent>

#include <algorithm>

Q3DView::Q3DView(QWidget* parent)
    : QFrame(parent)
    , m_renderWidget(new QRenderWindowWidget(this))
{
    m_renderWidget->setGeometry(1, 1, 1, 1);
    if (IView3DService* service = IView3DService::instance())
        service->setView(this);
    m_resizeTimer.setInterval(ResizeDebounce::StepMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &Q3DView::checkSize);
}

Q3DView::~Q3DView()
{
    // Another view may have registered itself since, and its registration must stay.
    IView3DService* service = IView3DService::instance();
    if (service && service->view() == this)
        service->setView(nullptr);
}

QWidget* Q3DView::renderWidget() const
{
    return m_renderWidget;
}

bool Q3DView::startEngine()
{
    const QSize size = m_renderWidget->size();
    const bool started = RenderEngine::instance()->initRenderWindow(m_renderWidget->winId(), size.width(), size.height());
    // After a successful start the child asks for frames when painted and takes the render window
    // down when destroyed; after a failed one it does neither.
    m_renderWidget->setHostsEngine(started);
    return started;
}

void Q3DView::resizeEvent(QResizeEvent* event)
{
    if (m_debounce.resized(event->size()))
        m_resizeTimer.start();
    // Until the engine has its window the native child simply fills the frame; afterwards
    // it follows the sizes the engine applies.
    if (!RenderEngine::instance()->renderWindow())
        m_renderWidget->setGeometry(1, 1, std::max(event->size().width() - 2, 1), std::max(event->size().height() - 2, 1));
    QFrame::resizeEvent(event);
}

void Q3DView::checkSize()
{
    const RenderWindowSize current = RenderEngine::instance()->windowSize();
    follow(m_debounce.step(QSize(current.width, current.height)));
}

void Q3DView::followSizeNow()
{
    const RenderWindowSize current = RenderEngine::instance()->windowSize();
    follow(m_debounce.settle(QSize(current.width, current.height)));
}

void Q3DView::follow(const std::optional<QSize>& target)
{
    if (!target)
        return;
    RenderEngine* engine = RenderEngine::instance();
    // One pixel of frame stays free on each side: a view of 802 x 602 gives a render window of 800
    // x 600.
    engine->resize(target->width() - 2, target->height() - 2);
    if (engine->renderWindow()) {
        // The child takes the size the engine reports, not the one asked for, so the two agree
        // even where they differ.
        const RenderWindowSize applied = engine->windowSize();
        m_renderWidget->setGeometry(1, 1, applied.width, applied.height);
    }
}

Ogre::Ray Q3DView::cameraRayAt(int x, int y)
{
    const Ogre::Vector2 point = viewportPointAt(x, y);
    return ViewGlobals::camera->getCameraToViewportRay(point.x, point.y);
}

Ogre::Vector2 Q3DView::viewportPointAt(int x, int y)
{
    // Before the engine has its window the size is 0: no division by it.
    const RenderWindowSize size = RenderEngine::instance()->windowSize();
    // The result is a fraction of the window: x 200 in a width of 800 gives 0.25. It is not
    // clamped, so a drag outside gives values below 0 or above 1.
    return Ogre::Vector2(float(x) / std::max(size.width, 1), float(y) / std::max(size.height, 1));
}

void Q3DView::takeKeyboard()
{
    // Qt gives a hidden widget no focus.
    m_renderWidget->setFocus(Qt::OtherFocusReason);
}
