#pragma once

#include "foundation/geometry/Vector2.h"

#include <QRectF>
#include <QString>
#include <Qt>

#include <functional>

class QGraphicsScene;
class QMouseEvent;
class QPoint;
class QWidget;

// The plan view as the input handlers see it: pixel and scene mapping (70 scene units per
// metre), the scene, the widget, the tip box and the zoom.
class IView2D {
public:
    IView2D() = default;
    IView2D(const IView2D&) = delete;
    IView2D& operator=(const IView2D&) = delete;
    virtual ~IView2D() = default;

    // A pixel of the view in scene coordinates.
    virtual Vector2 mapToScene(int x, int y) = 0;
    virtual QGraphicsScene* scene() = 0;
    virtual QWidget* widget() = 0;
    // Shows the tip box with the text; an empty text hides it.
    virtual void setTipText(const QString& text) = 0;
    // The grid rectangle of the plan, scene units.
    virtual QRectF sceneRect() = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void setZoomPercent(int percent) = 0;
    // 1 shows 70 pixels per metre.
    virtual float zoom() = 0;
    // Told the zoom factor after every change of it, however made (wheel, keys, buttons,
    // the zoom box); one listener, replaced by the next, none when empty.
    void setZoomListener(std::function<void(float)> listener) { m_zoomListener = std::move(listener); }
    // A scene point as a whole pixel of the view.
    virtual Vector2 mapFromScene(const Vector2& scenePoint) = 0;

    // Gives the widget a cursor of the shape and notes that a handler set one during the
    // current mouse move.
    void setCursor(Qt::CursorShape shape);
    bool isCursorSet() const { return m_cursorSet; }
    void clearCursorSet() { m_cursorSet = false; }

    // Pixel to plan metres.
    Vector2 mapToWorld(int x, int y);
    Vector2 mapToWorld(const QMouseEvent* event);
    Vector2 mapToWorld(const QPoint& pixel);
    Vector2 mapToScene(const QMouseEvent* event);
    // Scene units to plan metres.
    static Vector2 sceneToWorld(float x, float y);

protected:
    void notifyZoom(float zoom)
    {
        if (m_zoomListener)
            m_zoomListener(zoom);
    }

private:
    bool m_cursorSet = false;
    std::function<void(float)> m_zoomListener;
};
