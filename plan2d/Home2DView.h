#pragma once

#include "plan2d/IView2D.h"
#include "plan2d/ViewportHandler.h"

#include <QGraphicsView>
#include <functional>

class IViewService2D;
class QGraphicsSimpleTextItem;
class QHomeScene2D;
class QOpTip;

// The plan widget: a graphics view over the plan scene with y up and 70 scene units per
// metre at zoom 1. It pans by itself with the middle button, zooms in steps of 0.25 between
// 0.25 and 8, shows the tip box beside the cursor, accepts a dropped ".homx" file, and hands
// every other mouse, wheel and key event to the view service. The scene and its items never
// see input events.
class Home2DView : public QGraphicsView, public IView2D {
    Q_OBJECT
public:
    static constexpr float kZoomStep = 0.25f;
    static constexpr float kZoomMin = 0.25f;
    static constexpr float kZoomMax = 8.0f;

    // Registers itself with the view service (which must exist) and takes slot 0.
    explicit Home2DView(QWidget* parent = nullptr);
    ~Home2DView() override;

    Vector2 mapToScene(int x, int y) override;
    QGraphicsScene* scene() override;
    QWidget* widget() override;
    void setTipText(const QString& text) override;
    QRectF sceneRect() override;
    void zoomIn() override;
    void zoomOut() override;
    void setZoomPercent(int percent) override;
    float zoom() override;
    Vector2 mapFromScene(const Vector2& scenePoint) override;
    using IView2D::mapToScene;

    QHomeScene2D* homeScene() const { return m_homeScene; }
    QOpTip* tip() const { return m_tip; }
    bool isPanning() const { return m_panning; }

    // Called with the local path of a dropped design file; the main window opens it.
    void setDropHandler(std::function<void(const QString&)> handler) { m_dropHandler = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Paints within a budget of what the plan's filled items draw (PaintBudget).
    void paintEvent(QPaintEvent* event) override;
    // No resize override: QGraphicsView's own handling refits the scroll ranges to the new
    // viewport size, which panning and the first scroll position rely on.

private:
    // m11 and m22 of the view's transform become zoom and -zoom; the rest stays. Then the
    // zoom listener is told.
    void applyScale();
    void setFirstScrollPosition();

    IViewService2D* m_service;
    QHomeScene2D* m_homeScene;
    QOpTip* m_tip;
    QGraphicsSimpleTextItem* m_originLabel;
    float m_zoom = 1;
    ViewportHandler m_viewportHandler;
    bool m_panning = false;
    QPoint m_panStart;
    QPoint m_scrollStart;
    std::function<void(const QString&)> m_dropHandler;
};
