#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeArea;
class QGraphicsPolygonItem;

// A room's floor: its polygon of alive corners with a wood fill; while it has fewer than
// three corners (still being drawn) a white outline. Drawn in scene coordinates.
class QHomeAreaGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QHomeAreaGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeArea* area);

    // Without alive corners the previous polygon stays.
    void updateFromEntity() override;

    QGraphicsPolygonItem* polygon() const { return m_polygon; }

private:
    HomeArea* m_area;
    QGraphicsPolygonItem* m_polygon;
};
