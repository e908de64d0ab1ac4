/*
 * Keeps one outline for each key, already turned into scene coordinates, and draws them all as a
 * single item that itself stays at the scene's origin. Changes to the outlines go through
 * changing(), which warns the scene and marks the joint bounds stale; boundingRect() works them
 * out again at the next request.
 */
#include "plan2d/SelectionFrames.h"

#include "foundation/geometry/OrientedRect2d.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/OverlayItems.h"
#include "plan2d/PlanStyle.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

SelectionFrames::SelectionFrames() : m_pen(framePen(PlanStyle::overlayColor(), 2))
{
    setZValue(IObjectEditor::kFrameZ);
    // A paint of part of the plan draws the frames of that part only.
    setFlag(ItemUsesExtendedStyleOption);
}

void SelectionFrames::changing()
{
    // Cheap when repeated before the scene next asks: a move of many entities is one change.
    prepareGeometryChange();
    // Set after the call above: a boundingRect() asked for during it would clear the flag while
    // the frames are still the old ones.
    m_boundsStale = true;
}

void SelectionFrames::place(const void* key, const OrientedRect2d& bounds)
{
    const QRectF rect = IObjectEditor::frameRect(bounds);
    // The rectangle is in the frame's own coordinates. Points are turned first and then moved:
    // with the origin at (100, 50) and an axis of 90 degrees, (10, 0) lands at (100, 60).
    QTransform placed;
    placed.translate(bounds.origin().toScenePoint().x(), bounds.origin().toScenePoint().y());
    placed.rotate(bounds.axis().angle());
    changing();
    Frame& frame = m_frames[key];
    // In order around the outline, since paint() joins neighbours and closes the polygon; another
    // order would cross the lines.
    frame.corners = {placed.map(rect.topLeft()), placed.map(rect.topRight()), placed.map(rect.bottomRight()),
                     placed.map(rect.bottomLeft())};
    // The upright box around the turned frame, without the pen's width, for the bounds and the
    // paint's quick test.
    frame.box = placed.mapRect(rect);
}

void SelectionFrames::remove(const void* key)
{
    const auto found = m_frames.find(key);
    if (found == m_frames.end())
        return;
    // Must come before the erase, while the scene can still learn the old area to repaint.
    changing();
    m_frames.erase(found);
}

void SelectionFrames::clear()
{
    if (m_frames.empty())
        return;
    changing();
    m_frames.clear();
}

QPolygonF SelectionFrames::frameOf(const void* key) const
{
    const auto found = m_frames.find(key);
    if (found == m_frames.end())
        return QPolygonF();
    const std::array<QPointF, 4>& corners = found->second.corners;
    return QPolygonF({corners[0], corners[1], corners[2], corners[3]});
}

void SelectionFrames::setAlpha(qreal alpha)
{
    QColor color = m_pen.color();
    color.setAlphaF(alpha);
    m_pen.setColor(color);
    // Only the colour changes, not the pen's width, so a repaint is enough and the bounds stay
    // valid.
    update();
}

QRectF SelectionFrames::boundingRect() const
{
    if (m_boundsStale) {
        QRectF bounds;
        for (const auto& [key, frame] : m_frames)
            bounds |= frame.box;
        // The pen's half width, and the mitred corners beyond it.
        const qreal margin = m_pen.widthF();
        // With the pen of width 2, the corner of a frame turned by 45 degrees reaches about 1.41
        // beyond its box, within the margin of 2. With no frames the rectangle stays null instead
        // of growing by the margin.
        m_bounds = bounds.isNull() ? QRectF() : bounds.adjusted(-margin, -margin, margin, margin);
        m_boundsStale = false;
    }
    return m_bounds;
}

void SelectionFrames::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const qreal margin = m_pen.widthF();
    // Widened because the boxes leave out the pen: a frame just outside the exposed part can still
    // have its line inside it.
    const QRectF exposed = option->exposedRect.adjusted(-margin, -margin, margin, margin);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    for (const auto& [key, frame] : m_frames) {
        if (frame.box.intersects(exposed))
            painter->drawPolygon(frame.corners.data(), int(frame.corners.size()));
    }
}
