#pragma once

#include "document/mouldings/BezierCurveLine2d.h"
#include "foundation/CommandManager.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "scene3d/materials/TargetBinding.h"

#include <QGraphicsView>
#include <QPen>
#include <memory>
#include <vector>

class BezierDataCommand;
class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// The drawing area of the profile editor: one working curve in centimetres, y up, edited
// with the mouse (add, insert, move points, pull and turn handles) and keys (Delete, Ctrl+Z,
// Ctrl+Y), with an undo history of its own that never reaches the application's.
class QBezierEditView : public QGraphicsView
{
    Q_OBJECT
public:
    enum class HitKind { Nothing, Segment, PointOrHandle };
    // What lies under the cursor: a point (index), a handle of the selected point (0 or 1),
    // or a segment (point is then the index a new point would be inserted at).
    struct Hit {
        HitKind kind = HitKind::Nothing;
        int point = -1;
        int handle = -1;
    };
    enum class DragMode { Idle, PullHandles, MovePoint, MoveHandle };

    explicit QBezierEditView(QWidget* parent = nullptr);
    ~QBezierEditView() override;

    // The view owns the working curve from here on; the one it replaces is destroyed once
    // the history that may still refer to it is gone. Clears the selection and the history.
    void setCurve(BezierCurveLine2d* curve);
    BezierCurveLine2d* curve() const { return m_binding.target(); }

    // Samples the working curve into the polygon shown beside it.
    void generatePolygon();

    // Also recolours the markers: hover red, the selected point blue, the rest white.
    Hit hitTest(const QPointF& scenePos);
    void refresh();
    void rebuildMarkers();
    // Selected pen on the selected point's marker, normal pen on the others.
    void updateMarkerPens();

    int selectedIndex() const { return m_selected; }
    DragMode dragMode() const { return m_dragMode; }
    ICommandManager& history() { return m_history; }
    const std::vector<QGraphicsRectItem*>& pointMarkers() const { return m_pointMarkers; }
    QGraphicsRectItem* handleMarker(int handle) const { return m_handleMarkers[handle]; }
    QGraphicsPathItem* curvePath() const { return m_curvePath; }
    QGraphicsPathItem* previewPath() const { return m_previewPath; }
    QGraphicsPolygonItem* polygonItem() const { return m_polygon; }
    QGraphicsSimpleTextItem* cursorLabel() const { return m_label; }

    static QColor normalColor() { return Qt::white; }
    static QColor selectedColor() { return QColor(0, 153, 255); }
    static QColor hoverColor() { return QColor(255, 0, 0); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onCurveChanged();

private:
    void buildGrid();
    BezierCurvePoint2d* selectedPoint() const;
    // Inserts a point at the scene position (at `index`, or appended for -1) and selects it.
    void addPointAt(const QPointF& scenePos, int index);
    void deleteSelectedPoint();
    void showHoverFeedback(const Hit& hit, const QPointF& scenePos, bool pull);
    void dragTo(const QPointF& scenePos, bool pull);
    void endDrag();

    QGraphicsScene* m_scene;
    QPen m_normalPen;
    QPen m_selectedPen;
    QPen m_hoverPen;

    QGraphicsPathItem* m_curvePath;
    QGraphicsPathItem* m_previewPath;
    QGraphicsPolygonItem* m_polygon;
    QGraphicsSimpleTextItem* m_label;
    std::vector<QGraphicsRectItem*> m_pointMarkers;
    QGraphicsRectItem* m_handleMarkers[2];
    QGraphicsLineItem* m_handleLines[2];

    TargetBinding<BezierCurveLine2d> m_binding;
    int m_selected = -1;
    DragMode m_dragMode = DragMode::Idle;
    int m_dragHandle = -1;
    WeakRef<BezierCurvePoint2d> m_dragPoint;
    Vector2 m_dragStart;
    Vector2 m_pressScene;
    QPoint m_pressPixel;
    std::unique_ptr<BezierDataCommand> m_pending;
    ICommandManager m_history;
    bool m_scrolledToOrigin = false;
};
