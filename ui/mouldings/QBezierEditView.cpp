/*
 * Draws one Bezier curve in a QGraphicsScene and lets the mouse and keyboard edit it. A press runs
 * hitTest, picks a drag mode and notes the starting state; moves then go through dragTo, which
 * writes straight into the point and calls refresh, and the release pushes the snapshot taken at
 * the press. Adding and deleting points replace the curve's whole list instead, and the curve's
 * changed signal brings the markers back in step through onCurveChanged. Undo steps must be made
 * before the edit they cover, and markers must be rebuilt before refresh places them.
 */
#include "ui/mouldings/QBezierEditView.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/BezierDataCommand.h"

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The key held for the second use of a press or drag on a point or handle (pull a point's
// handles out anew, turn the other handle with the dragged one): Shift, which window managers
// leave to the window, or Alt, which many take for moving or lowering the window itself.
bool pullsHandles(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::AltModifier);
}

// The grid covers whole units from -1 to 20 centimetres both ways.
constexpr int kGridFirst = -1;
constexpr int kGridLast = 20;
// Above every other item, so the axes are never hidden.
constexpr qreal kAxisZ = 9999;
// Half the side of a point's pick square, and of the cursor square a segment must touch.
constexpr qreal kPointPick = 0.1;
constexpr qreal kSegmentPick = 0.05;
// Markers sit a hair off their point so that they do not hide the curve's pixel row.
const QPointF kMarkerOffset(0.01, 0.01);
const QPointF kLabelOffset(0.06, -0.15);
// Direction tolerance of the generated polygon, degrees, and where it is shown.
constexpr float kPolygonTolerance = 10.0f;
const QPointF kPolygonPlace(3, 3);
const QRectF kMarkerRect(-0.1, -0.1, 0.2, 0.2);

QPointF at(const Vector2& v)
{
    return {v.x, v.y};
}

// The path must already stand at `from`: cubicTo takes only the two control points and the end,
// and starts wherever the path last stopped.
void addSegment(QPainterPath& path, const BezierCurvePoint2d& from, const BezierCurvePoint2d& to)
{
    path.cubicTo(at(from.getHandle1Position()), at(to.getHandle0Position()), at(to.position));
}

} // namespace

// The pens have width 0, which Qt draws one pixel wide whatever the transform; a width of 1 would
// come out 50 pixels thick in this view.
QBezierEditView::QBezierEditView(QWidget* parent)
    : QGraphicsView(parent),
      m_scene(new QGraphicsScene(this)),
      m_normalPen(normalColor(), 0),
      m_selectedPen(selectedColor(), 0),
      m_hoverPen(hoverColor(), 0)
{
    setScene(m_scene);
    m_scene->setBackgroundBrush(QBrush(Qt::black));
    setRenderHint(QPainter::Antialiasing, true);
    setMouseTracking(true);
    // One unit becomes 50 pixels and y is turned to point up, so scene (1, 1) maps to (50.5,
    // -49.5) before scrolling.
    setTransform(QTransform().translate(0.5, 0.5).scale(50, -50));
    buildGrid();

    m_curvePath = m_scene->addPath(QPainterPath(), m_normalPen);
    m_previewPath = m_scene->addPath(QPainterPath(), m_selectedPen);
    m_previewPath->hide();
    m_polygon = m_scene->addPolygon(QPolygonF(), m_normalPen);
    m_polygon->hide();
    m_label = m_scene->addSimpleText(QStringLiteral("+"));
    QFont font = m_label->font();
    font.setPointSize(1);
    m_label->setFont(font);
    m_label->setBrush(QBrush(Qt::white));
    m_label->setScale(0.3);
    // The view turns y up; the text is turned back so that it reads upright.
    m_label->setTransform(QTransform::fromScale(1, -1));
    for (int i = 0; i < 2; ++i) {
        m_handleMarkers[i] = m_scene->addRect(kMarkerRect, m_normalPen);
        m_handleMarkers[i]->hide();
        m_handleLines[i] = m_scene->addLine(QLineF(), m_normalPen);
        m_handleLines[i]->hide();
    }

    // Must be set before setCurve below gives the binding its first target, so that this curve's
    // changed signal is connected too.
    m_binding.setRebind([this](SignalSaferGroup& group, BezierCurveLine2d* curve) {
        group.connect(curve->changed, this, &QBezierEditView::onCurveChanged, curve, 0.5f);
    });
    setCurve(new BezierCurveLine2d);
}

QBezierEditView::~QBezierEditView()
{
    // The commands were made on the curve, so they go before it. The pointer is read before the
    // target is cleared, and the curve is destroyed last, when the view no longer refers to it.
    m_pending.reset();
    m_history.clear();
    BezierCurveLine2d* curve = m_binding.target();
    m_binding.setTarget(nullptr);
    if (curve)
        curve->destroy();
}

void QBezierEditView::buildGrid()
{
    const QPen gridPen(QColor(45, 45, 45), 0);
    const QPen axisPen(QColor(200, 200, 200), 0);
    for (int k = kGridFirst; k <= kGridLast; ++k) {
        const QPen& pen = k == 0 ? axisPen : gridPen;
        QGraphicsLineItem* vertical = m_scene->addLine(QLineF(k, kGridFirst, k, kGridLast), pen);
        QGraphicsLineItem* horizontal = m_scene->addLine(QLineF(kGridFirst, k, kGridLast, k), pen);
        if (k == 0) {
            vertical->setZValue(kAxisZ);
            horizontal->setZValue(kAxisZ);
        }
    }
}

void QBezierEditView::setCurve(BezierCurveLine2d* curve)
{
    // Read first, as setTarget replaces it. Passing the curve already shown keeps it alive but
    // still drops the selection and the history; null leaves an empty drawing.
    BezierCurveLine2d* old = m_binding.target();
    m_binding.setTarget(curve);
    // A drag of the old curve's points ends here; its snapshot belongs to the old curve.
    m_pending.reset();
    m_dragMode = DragMode::Idle;
    m_dragPoint = nullptr;
    // Cleared before the markers are rebuilt and drawn, since the old index could pick out a point
    // of the new curve.
    m_selected = -1;
    rebuildMarkers();
    refresh();
    m_history.clear();
    if (old && old != curve)
        old->destroy();
}

BezierCurvePoint2d* QBezierEditView::selectedPoint() const
{
    BezierCurveLine2d* curve = m_binding.target();
    if (!curve || m_selected < 0 || m_selected >= static_cast<int>(curve->points().size()))
        return nullptr;
    return curve->points()[m_selected];
}

void QBezierEditView::onCurveChanged()
{
    m_selected = -1;
    rebuildMarkers();
    refresh();
}

void QBezierEditView::rebuildMarkers()
{
    for (QGraphicsRectItem* marker : m_pointMarkers)
        delete marker;
    m_pointMarkers.clear();
    BezierCurveLine2d* curve = m_binding.target();
    if (!curve)
        return;
    // New markers all start at the scene origin; refresh moves them to their points, so it has to
    // follow.
    for (std::size_t i = 0; i < curve->points().size(); ++i)
        m_pointMarkers.push_back(m_scene->addRect(kMarkerRect, m_normalPen));
}

void QBezierEditView::updateMarkerPens()
{
    for (int i = 0; i < static_cast<int>(m_pointMarkers.size()); ++i)
        m_pointMarkers[i]->setPen(i == m_selected ? m_selectedPen : m_normalPen);
}

// Brings the path, markers and handles in line with the curve's current numbers. dragTo and
// mousePressEvent call it themselves because they write to a point's fields directly. With no
// curve it works on an empty list and hides the curve and the handles.
void QBezierEditView::refresh()
{
    BezierCurveLine2d* curve = m_binding.target();
    const std::vector<BezierCurvePoint2d*> none;
    const std::vector<BezierCurvePoint2d*>& points = curve ? curve->points() : none;
    QPainterPath path;
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i < m_pointMarkers.size()) {
            m_pointMarkers[i]->setRect(kMarkerRect);
            m_pointMarkers[i]->setPos(at(points[i]->position) + kMarkerOffset);
        }
        path.moveTo(at(points[i]->position));
        if (i + 1 < count)
            addSegment(path, *points[i], *points[i + 1]);
    }
    m_curvePath->setPath(path);
    m_curvePath->setVisible(count >= 2);

    BezierCurvePoint2d* selected = selectedPoint();
    for (int h = 0; h < 2; ++h) {
        m_handleMarkers[h]->setVisible(selected != nullptr);
        m_handleLines[h]->setVisible(selected != nullptr);
    }
    if (!selected)
        return;
    const QPointF handles[2] = {at(selected->getHandle0Position()), at(selected->getHandle1Position())};
    for (int h = 0; h < 2; ++h) {
        m_handleMarkers[h]->setPos(handles[h] + kMarkerOffset);
        m_handleLines[h]->setLine(QLineF(handles[h], at(selected->position)));
    }
}

// Handles are tested first, but a point and a handle may both be reported, and the caller decides
// between them. Where the squares of two points overlap, the one later in the list wins. Segments
// are tried only when neither was hit, and there the first match wins.
QBezierEditView::Hit QBezierEditView::hitTest(const QPointF& cursor)
{
    Hit hit;
    BezierCurveLine2d* curve = m_binding.target();
    if (!curve)
        return hit;
    const std::vector<BezierCurvePoint2d*>& points = curve->points();
    if (selectedPoint()) {
        for (int h = 0; h < 2; ++h) {
            const bool over = m_handleMarkers[h]->sceneBoundingRect().contains(cursor);
            m_handleMarkers[h]->setPen(over ? m_hoverPen : m_normalPen);
            if (over)
                hit.handle = h;
        }
    }
    for (int i = 0; i < static_cast<int>(points.size()) && i < static_cast<int>(m_pointMarkers.size()); ++i) {
        const QPointF p = at(points[i]->position);
        // The square is centred on the point itself, not on its shifted marker: a point at (2, 3)
        // answers from 1.9 to 2.1 across and from 2.9 to 3.1 up.
        const QRectF square(p.x() - kPointPick, p.y() - kPointPick, 2 * kPointPick, 2 * kPointPick);
        if (square.contains(cursor)) {
            m_pointMarkers[i]->setPen(m_hoverPen);
            hit.point = i;
        } else {
            m_pointMarkers[i]->setPen(i == m_selected ? m_selectedPen : m_normalPen);
        }
    }
    if (hit.point >= 0 || hit.handle >= 0) {
        hit.kind = HitKind::PointOrHandle;
        return hit;
    }
    if (points.size() < 2)
        return hit;
    const QRectF cursorSquare(cursor - QPointF(kSegmentPick, kSegmentPick), QSizeF(2 * kSegmentPick, 2 * kSegmentPick));
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const BezierCurvePoint2d& from = *points[k];
        const BezierCurvePoint2d& to = *points[k + 1];
        // Along the segment and back: a closed outline whose edge is the segment itself.
        QPainterPath outline(at(from.position));
        addSegment(outline, from, to);
        outline.cubicTo(at(to.getHandle0Position()), at(from.getHandle1Position()), at(from.position));
        if (outline.intersects(cursorSquare)) {
            // A hit between points 0 and 1 has k = 0 and gives index 1, where a new point would
            // push the old point 1 up to 2.
            hit.point = static_cast<int>(k) + 1;
            hit.kind = HitKind::Segment;
            return hit;
        }
    }
    return hit;
}

void QBezierEditView::addPointAt(const QPointF& scenePos, int index)
{
    BezierCurveLine2d* curve = m_binding.target();
    m_history.push(new BezierDataCommand(curve, true));
    std::vector<BezierCurvePoint2d*> points = curve->points();
    auto* point = new BezierCurvePoint2d(static_cast<float>(scenePos.x()), static_cast<float>(scenePos.y()));
    if (index < 0 || index > static_cast<int>(points.size()))
        index = static_cast<int>(points.size());
    points.insert(points.begin() + index, point);
    // The list's changed signal clears the selection and makes one marker per point; the
    // new point is selected after it.
    curve->setPoints(points);
    m_selected = index;
    updateMarkerPens();
    refresh();
}

void QBezierEditView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    BezierCurveLine2d* curve = m_binding.target();
    if (event->button() != Qt::LeftButton || !curve)
        return;
    m_pressPixel = event->pos();
    m_dragMode = DragMode::Idle;
    m_pending.reset();
    const QPointF cursor = mapToScene(event->pos());
    const Hit hit = hitTest(cursor);

    if (hit.kind == HitKind::PointOrHandle) {
        // When a zero-length handle lies on its point, both are hit. The point wins, so it can
        // still be moved, and a handle is dragged only where no point is under the cursor.
        const bool pullOnPoint = hit.point >= 0 && pullsHandles(event->modifiers());
        const bool onHandle = hit.handle >= 0 && hit.point < 0;
        // Taken before anything below moves a point or clears a handle; the release decides
        // whether it becomes an undo step.
        m_pending = std::make_unique<BezierDataCommand>(curve, true);
        if (pullOnPoint) {
            m_selected = hit.point;
            BezierCurvePoint2d* point = curve->points()[hit.point];
            // Handles are offsets from the point, so zero puts both on it until the first move
            // pulls them out.
            point->handle0 = Vector2(0, 0);
            point->handle1 = Vector2(0, 0);
            m_dragMode = DragMode::PullHandles;
            refresh();
        } else if (onHandle) {
            BezierCurvePoint2d* point = selectedPoint();
            m_handleMarkers[hit.handle]->setPen(m_hoverPen);
            m_dragMode = DragMode::MoveHandle;
            m_dragHandle = hit.handle;
            m_dragPoint = point;
            m_dragStart = hit.handle == 0 ? point->getHandle0Position() : point->getHandle1Position();
        } else {
            m_selected = hit.point;
            updateMarkerPens();
            m_dragMode = DragMode::MovePoint;
            m_dragPoint = curve->points()[hit.point];
            m_dragStart = curve->points()[hit.point]->position;
            refresh();
        }
    } else {
        // Over a segment the new point goes between its ends; over empty ground it is appended.
        // addPointAt has already pushed its undo step, so m_pending stays null and the release
        // pushes no second one.
        addPointAt(cursor, hit.kind == HitKind::Segment ? hit.point : -1);
        m_dragMode = DragMode::PullHandles;
    }
    if (m_dragMode != DragMode::Idle)
        m_pressScene = Vector2(cursor);
}

void QBezierEditView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_previewPath->hide();
    m_label->hide();
    const QPointF cursor = mapToScene(event->pos());
    const bool pull = pullsHandles(event->modifiers());
    if (m_dragMode == DragMode::Idle)
        showHoverFeedback(hitTest(cursor), cursor, pull);
    else
        dragTo(cursor, pull);
}

void QBezierEditView::dragTo(const QPointF& scenePos, bool pull)
{
    const Vector2 cursor(scenePos);
    if (m_dragMode == DragMode::PullHandles) {
        BezierCurvePoint2d* point = selectedPoint();
        if (!point)
            return;
        // The two handles stay mirror images: with the point at (2, 2) and the cursor at (3, 2.5),
        // handle1 becomes (1, 0.5) and handle0 (-1, -0.5).
        point->handle1 = cursor - point->position;
        point->handle0 = -point->handle1;
    } else {
        BezierCurvePoint2d* point = m_dragPoint.get();
        if (!point)
            return;
        // Measured from the press rather than set to the cursor, so nothing jumps: a point at x =
        // 2 grabbed at 2.05 and dragged to 3.05 lands at 3.
        const Vector2 moved = m_dragStart + (cursor - m_pressScene);
        if (m_dragMode == DragMode::MovePoint) {
            point->position = moved;
        } else {
            Vector2& dragged = m_dragHandle == 0 ? point->handle0 : point->handle1;
            Vector2& other = m_dragHandle == 0 ? point->handle1 : point->handle0;
            dragged = moved - point->position;
            const float length = dragged.length();
            // The other handle turns to the opposite side but keeps its length: for a dragged
            // handle (3, 4), length 5, and another of length 2 the factor is -0.4, giving (-1.2,
            // -1.6). A dragged handle of zero length has no direction and would divide by zero.
            if (pull && length > 0)
                other = dragged * (-other.length() / length);
        }
    }
    refresh();
}

void QBezierEditView::showHoverFeedback(const Hit& hit, const QPointF& cursor, bool pull)
{
    BezierCurveLine2d* curve = m_binding.target();
    if (hit.kind == HitKind::Nothing && curve && !curve->points().empty()) {
        const BezierCurvePoint2d& last = *curve->points().back();
        QPainterPath preview(at(last.position));
        // The cursor serves as both second control point and end, as though the new point had a
        // handle0 of no length.
        preview.cubicTo(at(last.getHandle1Position()), cursor, cursor);
        m_previewPath->setPath(preview);
        m_previewPath->show();
    }
    if (hit.kind == HitKind::Segment) {
        m_label->setText(QStringLiteral("+"));
        // The other sign leaves the shared label turned by -30 degrees, so the angle is set each
        // time.
        m_label->setRotation(0);
        m_label->setPos(cursor + kLabelOffset);
        m_label->show();
    }
    if (hit.point >= 0 && pull) {
        m_label->setText(QString(QChar(0x2227)));
        m_label->setRotation(-30);
        m_label->setPos(cursor + kLabelOffset);
        m_label->show();
    }
}

void QBezierEditView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Whichever button's release ends the drag records it: the points have moved already,
    // and a snapshot left for a later release would be dropped unrecorded.
    if (m_dragMode != DragMode::Idle && m_pending) {
        // A press that did not move by a pixel changed nothing worth an undo step.
        if (event->pos() == m_pressPixel)
            m_pending.reset();
        else
            m_history.push(m_pending.release());
    }
    m_pending.reset();
    endDrag();
}

void QBezierEditView::endDrag()
{
    m_dragMode = DragMode::Idle;
    m_dragHandle = -1;
    m_dragPoint = nullptr;
}

void QBezierEditView::deleteSelectedPoint()
{
    BezierCurveLine2d* curve = m_binding.target();
    BezierCurvePoint2d* point = selectedPoint();
    if (!point)
        return;
    m_history.push(new BezierDataCommand(curve, true));
    // A copy, because setPoints takes the whole new list. m_selected must be used before that
    // call, whose changed signal resets it.
    std::vector<BezierCurvePoint2d*> points = curve->points();
    points.erase(points.begin() + m_selected);
    // The changed signal clears the selection, rebuilds the markers and refreshes.
    curve->setPoints(points);
    point->destroy();
}

void QBezierEditView::keyPressEvent(QKeyEvent* event)
{
    // Accepted even when unused and not passed to QGraphicsView, so the arrow keys do not scroll
    // the view.
    event->accept();
    // Mid-drag the dragged point may be removed or handed to an undo step; list edits wait
    // for the release.
    if (m_dragMode != DragMode::Idle)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Delete)
        deleteSelectedPoint();
    else if (ctrl && event->key() == Qt::Key_Z)
        m_history.undo();
    else if (ctrl && event->key() == Qt::Key_Y)
        m_history.redo();
}

void QBezierEditView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // The profiles lie right of and above the origin: start at the bottom-left corner.
    if (m_scrolledToOrigin)
        return;
    m_scrolledToOrigin = true;
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    // The maximum is the bottom of the scroll range, where y is smallest because the view turns y
    // up.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// The polygon is a snapshot: refresh does not touch it, so it keeps its shape while the curve is
// edited, until this runs again.
void QBezierEditView::generatePolygon()
{
    std::vector<BezierSegment> segments;
    if (BezierCurveLine2d* curve = m_binding.target())
        curve->toSegments(segments);
    QPolygonF polygon;
    for (const Vector2& p : BezierCurveLine2d::segmentsToPolyline(kPolygonTolerance, segments))
        polygon << at(p);
    m_polygon->setPolygon(polygon);
    // Moves the item, not its points: a corner at (1, 2) is drawn at (4, 5).
    m_polygon->setPos(kPolygonPlace);
    m_polygon->show();
}
