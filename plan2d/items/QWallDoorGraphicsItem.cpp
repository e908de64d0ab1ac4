/*
 * Lays out a door's leaves and swings as parts that the base class paints. The constructor adds
 * two leaves and two arcs, and updateOpening picks a layout by door type. Each layout sets the
 * visibility of all four parts, so one left over from another type does not show. The open type
 * then selects the side of the wall and, for a single hinged door, the hinge end as well.
 */
#include "plan2d/items/QWallDoorGraphicsItem.h"

#include "document/contents/HomeDoor.h"

namespace {
constexpr qreal kLeaf = 3.5;
constexpr int kQuarter = 1440; // sixteenths of a degree
} // namespace

// The cast relies on the opening being a door; the wall item creates this class only for type id
// 2. The parts are numbered in the order the members are declared, which is also their paint
// order.
QWallDoorGraphicsItem::QWallDoorGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall,
                                             WallAttachment* opening)
    : QWallAttachmentItem(parent, scene, wall, opening), m_door(static_cast<HomeDoor*>(opening)),
      m_leaf0(addLinePart()), m_arc0(addLinePart()), m_leaf1(addLinePart()), m_arc1(addLinePart())
{
    // The base constructor's update ran before these parts existed and reached only the base
    // updateOpening, so the door is laid out here.
    prepareGeometryChange();
    updateOpening();
    update();
}

void QWallDoorGraphicsItem::updateOpening()
{
    // Each kind places only the parts it shows, from where a new item has them: a kind
    // changed by an edit or an undo is drawn as a door made of that kind.
    for (int p : {m_leaf0, m_arc0, m_leaf1, m_arc1})
        part(p).pos = QPointF(0, 0);
    switch (m_door->getDoorType()) {
    case HomeDoor::SingleHinged:
        layoutSingleDoor();
        break;
    case HomeDoor::DoubleHinged:
        layoutDoubleDoor();
        break;
    case HomeDoor::DoubleSliding:
        layoutDoubleSlidingDoor();
        break;
    case HomeDoor::SingleSliding:
        layoutSingleSlidingDoor();
        break;
    default:
        break;
    }
}

void QWallDoorGraphicsItem::layoutSingleDoor()
{
    const qreal w = openingWidth();
    part(m_leaf1).visible = false;
    part(m_arc1).visible = false;
    part(m_leaf0).visible = true;
    part(m_arc0).visible = true;
    part(m_leaf0).pos = QPointF(0.5, 0.5);
    part(m_arc0).pos = QPointF(0, 0);
    // The arc is part of a circle of radius w around the part's position, which is set to the
    // hinge below.
    part(m_arc0).rect = QRectF(-w, -w, 2 * w, 2 * w);
    part(m_arc0).spanAngle = kQuarter;
    QPointF arcPos;
    switch (m_door->getOpenType()) {
    case 0:
        // Qt counts angles counterclockwise from +x, with 90 degrees towards negative y. For a
        // width of 90 the hinge is at x = 90, and the pie turns from 90 to 180 degrees, from the
        // leaf's tip at (90, -90) to the other jamb at (0, 0), before the half-unit shift.
        part(m_leaf0).rect = QRectF(w - kLeaf, -w, kLeaf, w);
        part(m_arc0).startAngle = kQuarter;
        arcPos = QPointF(w, 0);
        break;
    case 1:
        part(m_leaf0).rect = QRectF(0, -w, kLeaf, w);
        part(m_arc0).startAngle = 0;
        break;
    case 2:
        part(m_leaf0).rect = QRectF(w - kLeaf, 0, kLeaf, w);
        part(m_arc0).startAngle = 2 * kQuarter;
        arcPos = QPointF(w, 0);
        break;
    case 3:
        part(m_leaf0).rect = QRectF(0, 0, kLeaf, w);
        part(m_arc0).startAngle = 3 * kQuarter;
        break;
    default:
        break;
    }
    part(m_arc0).pos = arcPos + QPointF(0.5, 0.5);
}

void QWallDoorGraphicsItem::layoutDoubleDoor()
{
    const qreal w = openingWidth();
    for (int p : {m_leaf0, m_arc0, m_leaf1, m_arc1})
        part(p).visible = true;
    // Each leaf spans half the opening. With a width of 120 both arcs have radius 60 around the
    // ends x = 120 and x = 0, and they meet at x = 60.
    part(m_arc0).rect = QRectF(-w / 2, -w / 2, w, w);
    part(m_arc1).rect = QRectF(-w / 2, -w / 2, w, w);
    part(m_arc0).spanAngle = kQuarter;
    part(m_arc1).spanAngle = kQuarter;
    part(m_arc0).pos = QPointF(w, 0);
    part(m_arc1).pos = QPointF(0, 0);
    // Open types 0 and 1 swing towards negative y, the others towards positive y; both leaves
    // share a side.
    if (m_door->getOpenType() < 2) {
        part(m_leaf0).rect = QRectF(w - kLeaf, -w / 2, kLeaf, w / 2);
        part(m_arc0).startAngle = kQuarter;
        part(m_leaf1).rect = QRectF(0, -w / 2, kLeaf, w / 2);
        part(m_arc1).startAngle = 0;
    } else {
        part(m_leaf0).rect = QRectF(w - kLeaf, 0, kLeaf, w / 2);
        part(m_arc0).startAngle = 2 * kQuarter;
        part(m_leaf1).rect = QRectF(0, 0, kLeaf, w / 2);
        part(m_arc1).startAngle = 3 * kQuarter;
    }
}

void QWallDoorGraphicsItem::layoutDoubleSlidingDoor()
{
    const qreal w = openingWidth();
    part(m_leaf0).visible = true;
    part(m_leaf1).visible = true;
    part(m_arc0).visible = false;
    part(m_arc1).visible = false;
    // The panels lie on opposite sides of the centre line, one per half: for a width of 180, x
    // from 0 to 90 at y -3.5 to 0, and x from 90 to 180 at y 0 to 3.5.
    part(m_leaf0).rect = QRectF(0, -kLeaf, w / 2, kLeaf);
    part(m_leaf1).rect = QRectF(w / 2, 0, w / 2, kLeaf);
}

void QWallDoorGraphicsItem::layoutSingleSlidingDoor()
{
    const qreal w = openingWidth();
    const qreal t = wallThickness();
    part(m_leaf0).visible = true;
    part(m_leaf1).visible = false;
    part(m_arc0).visible = false;
    part(m_arc1).visible = false;
    // The panel runs along the outside of the wall, one unit off the face. A thickness of 20 puts
    // it at y -14.5 to -11, or at 11 to 14.5 on the other side.
    if (m_door->getOpenType() < 2)
        part(m_leaf0).rect = QRectF(0, -t / 2 - 1 - kLeaf, w, kLeaf);
    else
        part(m_leaf0).rect = QRectF(0, t / 2 + 1, w, kLeaf);
}
