#include "plan2d/items/QWallDoorGraphicsItem.h"

#include "document/contents/HomeDoor.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsEllipseItem>

namespace {
constexpr qreal kLeaf = 3.5;
constexpr int kQuarter = 1440; // sixteenths of a degree
} // namespace

QWallDoorGraphicsItem::QWallDoorGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall,
                                             WallAttachment* opening)
    : QWallAttachmentItem(parent, scene, wall, opening), m_door(static_cast<HomeDoor*>(opening))
{
    const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    m_leaf0 = new QGraphicsRectItem(this);
    m_arc0 = new QGraphicsEllipseItem(this);
    m_leaf1 = new QGraphicsRectItem(this);
    m_arc1 = new QGraphicsEllipseItem(this);
    for (QAbstractGraphicsShapeItem* part : std::initializer_list<QAbstractGraphicsShapeItem*>{m_leaf0, m_arc0, m_leaf1, m_arc1}) {
        part->setPen(pen);
        part->setBrush(Qt::NoBrush);
    }
    updateOpening();
}

void QWallDoorGraphicsItem::updateOpening()
{
    // Each kind places only the parts it shows, from where a new item has them: a kind
    // changed by an edit or an undo is drawn as a door made of that kind.
    for (QGraphicsItem* part : std::initializer_list<QGraphicsItem*>{m_leaf0, m_arc0, m_leaf1, m_arc1})
        part->setPos(0, 0);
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
    m_leaf1->hide();
    m_arc1->hide();
    m_leaf0->show();
    m_arc0->show();
    m_leaf0->setPos(0.5, 0.5);
    m_arc0->setPos(0, 0);
    m_arc0->setRect(-w, -w, 2 * w, 2 * w);
    m_arc0->setSpanAngle(kQuarter);
    QPointF arcPos;
    switch (m_door->getOpenType()) {
    case 0:
        m_leaf0->setRect(w - kLeaf, -w, kLeaf, w);
        m_arc0->setStartAngle(kQuarter);
        arcPos = QPointF(w, 0);
        break;
    case 1:
        m_leaf0->setRect(0, -w, kLeaf, w);
        m_arc0->setStartAngle(0);
        break;
    case 2:
        m_leaf0->setRect(w - kLeaf, 0, kLeaf, w);
        m_arc0->setStartAngle(2 * kQuarter);
        arcPos = QPointF(w, 0);
        break;
    case 3:
        m_leaf0->setRect(0, 0, kLeaf, w);
        m_arc0->setStartAngle(3 * kQuarter);
        break;
    default:
        break;
    }
    m_arc0->setPos(arcPos + QPointF(0.5, 0.5));
}

void QWallDoorGraphicsItem::layoutDoubleDoor()
{
    const qreal w = openingWidth();
    for (QGraphicsItem* part : std::initializer_list<QGraphicsItem*>{m_leaf0, m_arc0, m_leaf1, m_arc1})
        part->show();
    m_arc0->setRect(-w / 2, -w / 2, w, w);
    m_arc1->setRect(-w / 2, -w / 2, w, w);
    m_arc0->setSpanAngle(kQuarter);
    m_arc1->setSpanAngle(kQuarter);
    m_arc0->setPos(w, 0);
    m_arc1->setPos(0, 0);
    if (m_door->getOpenType() < 2) {
        m_leaf0->setRect(w - kLeaf, -w / 2, kLeaf, w / 2);
        m_arc0->setStartAngle(kQuarter);
        m_leaf1->setRect(0, -w / 2, kLeaf, w / 2);
        m_arc1->setStartAngle(0);
    } else {
        m_leaf0->setRect(w - kLeaf, 0, kLeaf, w / 2);
        m_arc0->setStartAngle(2 * kQuarter);
        m_leaf1->setRect(0, 0, kLeaf, w / 2);
        m_arc1->setStartAngle(3 * kQuarter);
    }
}

void QWallDoorGraphicsItem::layoutDoubleSlidingDoor()
{
    const qreal w = openingWidth();
    m_leaf0->show();
    m_leaf1->show();
    m_arc0->hide();
    m_arc1->hide();
    m_leaf0->setRect(0, -kLeaf, w / 2, kLeaf);
    m_leaf1->setRect(w / 2, 0, w / 2, kLeaf);
}

void QWallDoorGraphicsItem::layoutSingleSlidingDoor()
{
    const qreal w = openingWidth();
    const qreal t = wallThickness();
    m_leaf0->show();
    m_leaf1->hide();
    m_arc0->hide();
    m_arc1->hide();
    if (m_door->getOpenType() < 2)
        m_leaf0->setRect(0, -t / 2 - 1 - kLeaf, w, kLeaf);
    else
        m_leaf0->setRect(0, t / 2 + 1, w, kLeaf);
}
