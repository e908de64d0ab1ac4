#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeRule;
class QGraphicsDistanceIndicator;

// A dimension rule: a dimension line on the rule's line with ticks at its ends; the rule
// being drawn shows its length on a yellow box. Drawn in scene coordinates.
class QRuleGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QRuleGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeRule* rule);

    // Coinciding line points keep the previous drawing.
    void updateFromEntity() override;

    QGraphicsDistanceIndicator* indicator() const { return m_indicator; }

private:
    HomeRule* m_rule;
    QGraphicsDistanceIndicator* m_indicator;
};
