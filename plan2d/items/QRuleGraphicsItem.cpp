/*
 * Passes a rule's two line points and its highlight state to a child distance indicator, which
 * does the drawing; the item itself is not moved, as the points carry the position.
 */
#include "plan2d/items/QRuleGraphicsItem.h"

#include "document/contents/HomeRule.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"

QRuleGraphicsItem::QRuleGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeRule* rule)
    : QBaseHomeGraphicsItem(parent, scene, rule), m_rule(rule)
{
    m_indicator = new QGraphicsDistanceIndicator(this, nullptr);
    m_indicator->setOffset(0);
}

void QRuleGraphicsItem::updateFromEntity()
{
    m_indicator->setPoints(m_rule->linePoint0(), m_rule->linePoint1());
    m_indicator->setHighlighted(m_rule->highlighted);
}
