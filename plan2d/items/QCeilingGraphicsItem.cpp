#include "plan2d/items/QCeilingGraphicsItem.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "plan2d/PlanStyle.h"

QCeilingGraphicsItem::QCeilingGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeCeiling* ceiling)
    : QBaseHomeGraphicsItem(parent, scene, ceiling), m_ceiling(ceiling)
{
    const HomeCeilingShapeBase* shape = ceiling->getShape();
    if (shape && shape->typeId() == HomeCeilingRectangleShape::kTypeId) {
        m_outline = new QGraphicsRectItem(this);
        m_outline->setPen(PlanStyle::pen(PlanStyle::lineColor()));
        m_outline->setBrush(Qt::NoBrush);
    }
}

void QCeilingGraphicsItem::updateFromEntity()
{
    const Ogre::Vector3 p = m_ceiling->position3d();
    setPos(p.x * PlanStyle::kSceneScale, p.y * PlanStyle::kSceneScale);
    setRotation(m_ceiling->rotation());
    if (m_outline) {
        const Vector2 size = m_ceiling->size() * PlanStyle::kSceneScale;
        m_outline->setRect(-size.x / 2, -size.y / 2, size.x, size.y);
    }
}
