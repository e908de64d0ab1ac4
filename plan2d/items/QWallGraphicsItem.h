#pragma once

#include "plan2d/items/PlanFill.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QLineF>

class HomeWall;
class QGraphicsItemGroup;
class WallAttachment;

// A wall in the plan: its two long faces and two end caps, trimmed at its joints so that
// joined walls read as one outline, the filled body of a load-bearing wall, and one child
// item per door and window. The item's frame is the wall frame (origin at position1, x
// along the wall).
//
// The faces and the body are painted by the item itself rather than by child items: a plan
// holds thousands of walls, and every item costs the scene as much as a few lines do.
class QWallGraphicsItem : public QBaseHomeGraphicsItem, public PlanFill {
public:
    QWallGraphicsItem(QGraphicsScene* scene, HomeWall* wall);

    void updateFromEntity() override;
    // A door or window item under the opening group; other kinds get none.
    void createOpeningItem(WallAttachment* opening);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The load-bearing wall's body and the lines of its body and faces; a wall left out of a
    // paint draws none of them.
    Filled filledArea(const QTransform& toDevice) override;

    // Face 0 and 1 the long sides, 2 and 3 the end caps at position1 and position2; scene
    // units in the wall frame.
    QLineF faceLine(int face) const { return m_faces[face]; }
    bool isFaceVisible(int face) const { return m_faceVisible[face]; }
    QRectF bodyRect() const { return m_bodyRect; }
    bool isBodyVisible() const { return m_bodyVisible; }
    // The parent of the opening items, made on first use.
    QGraphicsItemGroup* openingGroup();

    static QPen facePen();
    static QPen bodyPen();

private:
    HomeWall* m_wall;
    QLineF m_faces[4];
    bool m_faceVisible[4] = {true, true, true, true};
    QRectF m_bodyRect;
    bool m_bodyVisible = false;
    QRectF m_bounds;
    QGraphicsItemGroup* m_openingGroup = nullptr;
};
