#pragma once

#include "plan2d/items/QWallAttachmentItem.h"

class HomeDoor;
class QGraphicsEllipseItem;

// A door: hinged leaves with their quarter-circle swings, or sliding panels, by door type.
// Frame: x from 0 to the width along the opening, y across the wall, 0 on the body's centre.
class QWallDoorGraphicsItem : public QWallAttachmentItem {
public:
    QWallDoorGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    // By door type; an unknown type leaves the parts as they were.
    void updateOpening() override;

    QGraphicsRectItem* leaf0() const { return m_leaf0; }
    QGraphicsRectItem* leaf1() const { return m_leaf1; }
    QGraphicsEllipseItem* arc0() const { return m_arc0; }
    QGraphicsEllipseItem* arc1() const { return m_arc1; }

private:
    void layoutSingleDoor();
    void layoutDoubleDoor();
    void layoutDoubleSlidingDoor();
    void layoutSingleSlidingDoor();

    HomeDoor* m_door;
    QGraphicsRectItem* m_leaf0;
    QGraphicsEllipseItem* m_arc0;
    QGraphicsRectItem* m_leaf1;
    QGraphicsEllipseItem* m_arc1;
};
