#pragma once

#include "foundation/DeferredCallQueue.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/Home2DView.h"
#include "plan2d/PlanStyle.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <memory>

// Drives the plan view as a user would: real mouse, wheel and key events sent to the view's
// viewport (keys to the view itself) at plan coordinates in metres, so that they pass
// through Home2DView and IViewService2D. One tick is one run of the deferred-call queue.
// The view service must be registered before the driver is made.
class PlanDriver {
public:
    explicit PlanDriver(const QSize& size = QSize(800, 600))
        : m_owned(std::make_unique<Home2DView>()), m_view(m_owned.get())
    {
        m_view->resize(size);
        m_view->show();
        QApplication::processEvents();
        tick(); // the first scroll position
    }
    // Drives a view that someone else made and shows (the running program's).
    explicit PlanDriver(Home2DView* view) : m_view(view) {}

    Home2DView* view() const { return m_view; }
    QWidget* viewport() const { return m_view->viewport(); }

    // The viewport pixel of a plan point (metres).
    QPoint pixelAt(const Vector2& plan) const
    {
        return m_view->QGraphicsView::mapFromScene(plan.toScenePoint());
    }

    // The viewport pixel whose square holds the scene point (no rounding to the nearest).
    QPoint pixelContaining(const QPointF& scenePoint) const
    {
        const QPointF p = m_view->viewportTransform().map(scenePoint);
        return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }

    static void tick() { DeferredCallQueue::run(); }

    void press(const Vector2& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        m_buttons |= button;
        sendMouse(QEvent::MouseButtonPress, pixelAt(at), button, modifiers);
    }
    void release(const Vector2& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        m_buttons &= ~button;
        sendMouse(QEvent::MouseButtonRelease, pixelAt(at), button, modifiers);
    }
    // Buttons pressed through the driver are held during the move.
    void move(const Vector2& to, Qt::KeyboardModifiers modifiers = {})
    {
        movePixel(pixelAt(to), modifiers);
    }
    void movePixel(const QPoint& pixel, Qt::KeyboardModifiers modifiers = {})
    {
        sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, modifiers);
    }
    void click(const Vector2& at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        press(at, button, modifiers);
        release(at, button, modifiers);
    }
    // angleDelta in eighths of a degree: 120 is one notch away from the user.
    void wheel(const Vector2& at, int deltaY, Qt::KeyboardModifiers modifiers = {}, int deltaX = 0)
    {
        const QPointF pixel = pixelAt(at);
        QWheelEvent event(pixel, QPointF(viewport()->mapToGlobal(pixel.toPoint())), QPoint(),
                          QPoint(deltaX, deltaY), m_buttons, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }

    void keyPress(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(m_view, &event);
    }
    void keyRelease(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(m_view, &event);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString())
    {
        keyPress(key, modifiers, text);
        keyRelease(key, modifiers, text);
    }
    // Digits typed into the plan (the wall tool's exact length).
    void type(const QString& text)
    {
        for (QChar c : text)
            key(c.unicode(), {}, QString(c));
    }

    // The viewport as the user sees it.
    QImage grab() const { return viewport()->grab().toImage(); }

private:
    void sendMouse(QEvent::Type type, const QPoint& pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(type, QPointF(pixel), QPointF(viewport()->mapToGlobal(pixel)), button, m_buttons, modifiers);
        QApplication::sendEvent(viewport(), &event);
    }

    std::unique_ptr<Home2DView> m_owned;
    Home2DView* m_view;
    Qt::MouseButtons m_buttons;
};
