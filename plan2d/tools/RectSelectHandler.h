#pragma once

#include "foundation/geometry/Vector2.h"
#include "plan2d/IView2DEventHandler.h"

#include <QPoint>

class I2DSceneManager;
class IObjectEditor;
class QGraphicsRectItem;

// Rubber-band selection, a child of the select tool: a left press on empty plan starts a
// band; the release selects every entity of the filter that the band overlaps (added to
// the selection with Ctrl). A release within kClickPixels of the press selects nothing.
// The object editor and the pick set must be registered before it is made.
class RectSelectHandler : public IView2DEventHandler {
public:
    // A release closer than this in both x and y is a click.
    static constexpr int kClickPixels = 5;

    RectSelectHandler();

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // Makes the band in the plan scene the first time.
    void activate() override;

    bool isDragging() const { return m_dragging; }
    QGraphicsRectItem* band() const { return m_band; }

private:
    IObjectEditor* m_editor;
    I2DSceneManager* m_pickSet;
    Vector2 m_bandStart;
    QPoint m_bandStartPixel;
    bool m_dragging = false;
    QGraphicsRectItem* m_band = nullptr;
};
