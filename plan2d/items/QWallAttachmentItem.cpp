#include "plan2d/items/QWallAttachmentItem.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"
#include "plan2d/PlanStyle.h"

#include <QBrush>

QWallAttachmentItem::QWallAttachmentItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall*,
                                         WallAttachment* opening)
    : QBaseHomeGraphicsItem(parent, scene, opening), m_opening(opening)
{
    m_gap = new QGraphicsRectItem(this);
    m_gap->setPen(Qt::NoPen);
    m_gap->setBrush(QBrush(PlanStyle::backgroundColor()));
    m_jamb0 = new QGraphicsRectItem(this);
    m_jamb1 = new QGraphicsRectItem(this);
    for (QGraphicsRectItem* jamb : {m_jamb0, m_jamb1}) {
        jamb->setPen(Qt::NoPen);
        jamb->setBrush(QBrush(PlanStyle::lineColor()));
    }
    connections().connect(opening->wallChanged, this, &QWallAttachmentItem::onWallChanged, opening);
    // Only the gap and the jambs here: the subclass is not built yet.
    QWallAttachmentItem::updateFromEntity();
}

void QWallAttachmentItem::onWallChanged(WallAttachment*, HomeWall*)
{
    delete this;
}

float QWallAttachmentItem::wallThickness() const
{
    return m_opening->wall() ? m_opening->wall()->thickness() * PlanStyle::kSceneScale : 0.0f;
}

float QWallAttachmentItem::openingWidth() const
{
    return m_opening->getWidth() * PlanStyle::kSceneScale;
}

void QWallAttachmentItem::updateFromEntity()
{
    setPos(m_opening->getPosition() * PlanStyle::kSceneScale, 0);
    const float t = wallThickness();
    const float w = openingWidth();
    m_gap->setRect(0, -t / 2 - 3, w, t + 6);
    m_jamb0->setRect(0, -t / 2, 3.5, t);
    m_jamb0->setPos(-3.5, 0);
    m_jamb1->setRect(0, -t / 2, 3.5, t);
    m_jamb1->setPos(w, 0);
    updateOpening();
}
