#pragma once

#include "plan2d/items/QWallAttachmentItem.h"

class HomeDoor;

// A door: hinged leaves with their quarter-circle swings, or sliding panels, by door type.
// Frame: x from 0 to the width along the opening, y across the wall, 0 on the body's centre.
class QWallDoorGraphicsItem : public QWallAttachmentItem {
public:
    QWallDoorGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall, WallAttachment* opening);

    // By door type; an unknown type leaves the parts as they were.
    void updateOpening() override;

    // The leaves are rectangles, the arcs pies of a quarter turn.
    const OpeningPart& leaf0() const { return part(m_leaf0); }
    const OpeningPart& leaf1() const { return part(m_leaf1); }
    const OpeningPart& arc0() const { return part(m_arc0); }
    const OpeningPart& arc1() const { return part(m_arc1); }

private:
    void layoutSingleDoor();
    void layoutDoubleDoor();
    void layoutDoubleSlidingDoor();
    void layoutSingleSlidingDoor();

    HomeDoor* m_door;
    int m_leaf0;
    int m_arc0;
    int m_leaf1;
    int m_arc1;
};
