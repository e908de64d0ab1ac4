/*
 * Shows a pillar as one child rectangle filled in the line colour; updateFromEntity lays it out
 * around the item's origin and moves the item to the pillar.
 */
#include "plan2d/items/QPillarGraphicsItem.h"

#include "document/contents/HomePillar.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/BudgetedItem.h"

#include <QTransform>

namespace {

// The pillar's solid rectangle, left out of a view's paint beneath a deep stack.
class PillarBlock : public BudgetedItem<QGraphicsRectItem> {
public:
    explicit PillarBlock(QGraphicsItem* parent) : BudgetedItem(parent) {}

    // With no pen set, the rectangle is all the block paints, so its mapped corners give the whole
    // filled area.
    Filled filledArea(const QTransform& toDevice) override { return Filled(toDevice.map(QPolygonF(rect()))); }
};

} // namespace

QPillarGraphicsItem::QPillarGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomePillar* pillar)
    : QBaseHomeGraphicsItem(parent, scene, pillar), m_pillar(pillar)
{
    m_block = new PillarBlock(this);
    m_block->setPen(Qt::NoPen);
    m_block->setBrush(QBrush(PlanStyle::lineColor()));
}

void QPillarGraphicsItem::updateFromEntity()
{
    const Vector2 size = m_pillar->size() * PlanStyle::kSceneScale;
    // A scaled size of 40 by 20 runs from (-20, -10) to (20, 10).
    m_block->setRect(-size.x / 2, -size.y / 2, size.x, size.y);
    setPos(m_pillar->position().toScenePoint());
}
