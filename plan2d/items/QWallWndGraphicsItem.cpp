/*
 * Lays out a window's four line parts in plan. The constructor adds them once and keeps their
 * indices, and updateOpening recomputes their geometry from the opening width, wall thickness and
 * window offset.
 */
#include "plan2d/items/QWallWndGraphicsItem.h"

#include "document/contents/HomeWindow.h"
#include "plan2d/PlanStyle.h"

namespace {
constexpr qreal kPane = 3.5;
} // namespace

QWallWndGraphicsItem::QWallWndGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall,
                                           WallAttachment* opening)
    : QWallAttachmentItem(parent, scene, wall, opening), m_window(static_cast<HomeWindow*>(opening)),
      m_sash0(addLinePart()), m_sash1(addLinePart()), m_side0(addLinePart()), m_side1(addLinePart())
{
    part(m_side0).visible = false;
    part(m_side1).visible = false;
    prepareGeometryChange();
    updateOpening();
    update();
}

void QWallWndGraphicsItem::updateOpening()
{
    const qreal w = openingWidth();
    const qreal t = wallThickness();
    const qreal d = m_window->getOffset() * PlanStyle::kSceneScale;
    // The sash rects stay relative to the glazing line and pos shifts them by d; the side rects
    // below have d worked into them instead.
    part(m_sash0).rect = QRectF(0, -kPane, w / 2, kPane);
    part(m_sash1).rect = QRectF(w / 2, 0, w / 2, kPane);
    part(m_sash0).pos = QPointF(0, d);
    part(m_sash1).pos = QPointF(0, d);
    part(m_side0).visible = d != 0;
    part(m_side1).visible = d != 0;
    if (d > 0) {
        // With t = 10 and d = 20 this runs from 5 to 23.5, the outer edge of m_sash1.
        part(m_side0).rect = QRectF(-kPane, t / 2, kPane, d - t / 2 + kPane);
        part(m_side1).rect = QRectF(w, t / 2, kPane, d - t / 2 + kPane);
    } else if (d < 0) {
        part(m_side0).rect = QRectF(-kPane, d - kPane, kPane, kPane - t / 2 - d);
        part(m_side1).rect = QRectF(w, d - kPane, kPane, kPane - t / 2 - d);
    }
}
