#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeCeiling;

// A ceiling element: the outline of its rectangle, centred on its position and turned with
// it. A ceiling without the rectangle shape when its item is made draws nothing.
class QCeilingGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QCeilingGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeCeiling* ceiling);

    void updateFromEntity() override;

    QGraphicsRectItem* outline() const { return m_outline; }

private:
    HomeCeiling* m_ceiling;
    QGraphicsRectItem* m_outline = nullptr;
};
