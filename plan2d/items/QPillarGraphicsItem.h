#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomePillar;

// A pillar: a solid rectangle of its size centred on its position, never turned, whatever
// its shape.
class QPillarGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QPillarGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomePillar* pillar);

    void updateFromEntity() override;

    QGraphicsRectItem* block() const { return m_block; }

private:
    HomePillar* m_pillar;
    QGraphicsRectItem* m_block;
};
