/*
 * Lays out and paints an opening in a wall from a fixed array of parts. updateFromEntity places
 * the gap and the jambs from the opening's width and the wall's thickness, then lets the subclass
 * place its own parts through updateOpening. boundingRect and paint both walk that array with the
 * same test for visible, non-empty parts. Qt draws children after their parent, which lets the gap
 * cover the wall's face lines.
 */
#include "plan2d/items/QWallAttachmentItem.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "plan2d/PlanStyle.h"

#include <QPainter>

QWallAttachmentItem::QWallAttachmentItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall*,
                                         WallAttachment* opening)
    : QBaseHomeGraphicsItem(parent, scene, opening), m_opening(opening)
{
    setFlag(ItemHasNoContents, false);
    static const QBrush background(PlanStyle::backgroundColor());
    static const QBrush line(PlanStyle::lineColor());
    m_parts[kGap].brush = background;
    m_parts[kJamb0].brush = line;
    m_parts[kJamb1].brush = line;
    connections().connect(opening->wallChanged, this, &QWallAttachmentItem::onWallChanged, opening);
    // Only the gap and the jambs here: the subclass is not built yet.
    QWallAttachmentItem::updateFromEntity();
}

void QWallAttachmentItem::onWallChanged(WallAttachment*, HomeWall*)
{
    // Nothing may use the item after this line.
    delete this;
}

QPen QWallAttachmentItem::partPen()
{
    static const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    return pen;
}

int QWallAttachmentItem::addLinePart()
{
    // The array has room for four parts beyond the gap and jambs, and a door takes all four.
    OpeningPart& added = m_parts[m_partCount];
    added.pen = partPen();
    return m_partCount++;
}

float QWallAttachmentItem::wallThickness() const
{
    // Without a wall the thickness is 0, which leaves the jambs empty and so unpainted.
    return m_opening->wall() ? m_opening->wall()->thickness() * PlanStyle::kSceneScale : 0.0f;
}

float QWallAttachmentItem::openingWidth() const
{
    return m_opening->getWidth() * PlanStyle::kSceneScale;
}

void QWallAttachmentItem::updateFromEntity()
{
    // Must come before any part changes, because boundingRect is computed from the parts.
    prepareGeometryChange();
    setPos(m_opening->getPosition() * PlanStyle::kSceneScale, 0);
    const float t = wallThickness();
    const float w = openingWidth();
    // The gap reaches 3 units past each face to cover the face lines too: a thickness of 20 gives
    // y from -13 to 13.
    m_parts[kGap].rect = QRectF(0, -t / 2 - 3, w, t + 6);
    m_parts[kJamb0].rect = QRectF(0, -t / 2, 3.5, t);
    // The jambs stand outside the opening, from -3.5 to 0 and from w to w + 3.5, so its full width
    // stays clear.
    m_parts[kJamb0].pos = QPointF(-3.5, 0);
    m_parts[kJamb1].rect = QRectF(0, -t / 2, 3.5, t);
    m_parts[kJamb1].pos = QPointF(w, 0);
    updateOpening();
    update();
}

QRectF QWallAttachmentItem::boundingRect() const
{
    QRectF bounds;
    for (int i = 0; i < m_partCount; ++i) {
        if (m_parts[i].visible && !m_parts[i].rect.isEmpty())
            bounds |= m_parts[i].rect.translated(m_parts[i].pos);
    }
    return bounds;
}

void QWallAttachmentItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    for (int i = 0; i < m_partCount; ++i) {
        const OpeningPart& p = m_parts[i];
        // An empty part paints nothing, as an item with no area is never painted.
        if (!p.visible || p.rect.isEmpty())
            continue;
        painter->setPen(p.pen);
        painter->setBrush(p.brush);
        const QRectF placed = p.rect.translated(p.pos);
        if (p.spanAngle == 0)
            painter->drawRect(placed);
        else
            painter->drawPie(placed, p.startAngle, p.spanAngle);
    }
}
