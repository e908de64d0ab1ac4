#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeWall;
class QGraphicsItemGroup;
class QGraphicsLineItem;
class WallAttachment;

// A wall in the plan: its two long faces and two end caps, trimmed at its joints so that
// joined walls read as one outline, the filled body of a load-bearing wall, and one child
// item per door and window. The item's frame is the wall frame (origin at position1, x
// along the wall).
class QWallGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QWallGraphicsItem(QGraphicsScene* scene, HomeWall* wall);

    void updateFromEntity() override;
    // A door or window item under the opening group; other kinds get none.
    void createOpeningItem(WallAttachment* opening);

    QGraphicsRectItem* body() const { return m_body; }
    QGraphicsLineItem* face(int i) const { return m_faces[i]; }
    QGraphicsItemGroup* openingGroup() const { return m_openingGroup; }

private:
    HomeWall* m_wall;
    QGraphicsRectItem* m_body;
    QGraphicsLineItem* m_faces[4];
    QGraphicsItemGroup* m_openingGroup;
};
