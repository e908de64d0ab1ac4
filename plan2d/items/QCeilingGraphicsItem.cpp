/*
 * Shows a ceiling through one unfilled rectangle child. The constructor makes the child without a
 * size; updateFromEntity then places and turns the parent item and sizes the child in the parent's
 * coordinates.
 */
#include "plan2d/items/QCeilingGraphicsItem.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/BudgetedItem.h"

#include <QTransform>

namespace {

// The ceiling's outline, left out of a view's paint beneath a deep stack.
class CeilingOutline : public BudgetedItem<QGraphicsRectItem> {
public:
    explicit CeilingOutline(QGraphicsItem* parent) : BudgetedItem(parent) {}

    Filled filledArea(const QTransform& toDevice) override
    {
        // With no brush the rectangle covers nothing inside, so only its edges and their width are
        // reported.
        Filled drawn;
        addOutline(drawn, rect(), toDevice);
        drawn.strokeWidth = strokeWidth(pen(), toDevice);
        return drawn;
    }
};

} // namespace

QCeilingGraphicsItem::QCeilingGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeCeiling* ceiling)
    : QBaseHomeGraphicsItem(parent, scene, ceiling), m_ceiling(ceiling)
{
    const HomeCeilingShapeBase* shape = ceiling->getShape();
    if (shape && shape->typeId() == HomeCeilingRectangleShape::kTypeId) {
        m_outline = new CeilingOutline(this);
        m_outline->setPen(PlanStyle::pen(PlanStyle::lineColor()));
        m_outline->setBrush(Qt::NoBrush);
    }
}

void QCeilingGraphicsItem::updateFromEntity()
{
    const Ogre::Vector3 p = m_ceiling->position3d();
    setPos(p.x * PlanStyle::kSceneScale, p.y * PlanStyle::kSceneScale);
    setRotation(m_ceiling->rotation());
    // Null for a ceiling of another shape, which is still placed and turned.
    if (m_outline) {
        const Vector2 size = m_ceiling->size() * PlanStyle::kSceneScale;
        // Centred on the origin so that rotation keeps the centre still: 4 by 2 scene units start
        // at (-2, -1).
        m_outline->setRect(-size.x / 2, -size.y / 2, size.x, size.y);
    }
}
