#include "plan2d/items/QPillarGraphicsItem.h"

#include "document/contents/HomePillar.h"
#include "plan2d/PlanStyle.h"

QPillarGraphicsItem::QPillarGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomePillar* pillar)
    : QBaseHomeGraphicsItem(parent, scene, pillar), m_pillar(pillar)
{
    m_block = new QGraphicsRectItem(this);
    m_block->setPen(Qt::NoPen);
    m_block->setBrush(QBrush(PlanStyle::lineColor()));
}

void QPillarGraphicsItem::updateFromEntity()
{
    const Vector2 size = m_pillar->size() * PlanStyle::kSceneScale;
    m_block->setRect(-size.x / 2, -size.y / 2, size.x, size.y);
    setPos(m_pillar->position().toScenePoint());
}
