/*
 * Draws lamps as unfilled circles. An item stands at its lamp's plan position and its ellipse
 * child is laid out around the item's origin, so a new size leaves the centre in place.
 * updateFromEntity does both and gets the size from the subclass through discSize.
 */
#include "plan2d/items/QLampGraphicsItems.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsEllipseItem>

namespace {
// Scene units across a ceiling lamp's circle at scale 1.
constexpr float kPointLightDisc = 61.04f;
} // namespace

QLampDiscItem::QLampDiscItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeObject* lamp)
    : QBaseHomeGraphicsItem(parent, scene, lamp), m_lamp(lamp)
{
    // A placeholder of 7 by 7 units: discSize is pure virtual while this constructor runs, so the
    // real size has to wait for the subclass.
    m_disc = new QGraphicsEllipseItem(-3.5, -3.5, 7, 7, this);
    m_disc->setPen(PlanStyle::pen(PlanStyle::lineColor()));
    m_disc->setBrush(Qt::NoBrush);
}

void QLampDiscItem::updateFromEntity()
{
    const Ogre::Vector3 p = m_lamp->position3d();
    setPos(p.x * PlanStyle::kSceneScale, p.y * PlanStyle::kSceneScale);
    const QSizeF size = discSize();
    m_disc->setRect(-size.width() / 2, -size.height() / 2, size.width(), size.height());
}

QLampLightGraphicsItem::QLampLightGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeLampLight* lamp)
    : QLampDiscItem(parent, scene, lamp)
{
}

QSizeF QLampLightGraphicsItem::discSize() const
{
    const Vector2 size = lamp()->size() * PlanStyle::kSceneScale;
    return QSizeF(size.x, size.y);
}

QPointLightGraphicsItem::QPointLightGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomePointLight* lamp)
    : QLampDiscItem(parent, scene, lamp)
{
    // The base is built by now and discSize resolves to this class, so the circle can take its
    // real size here.
    QLampDiscItem::updateFromEntity();
}

QSizeF QPointLightGraphicsItem::discSize() const
{
    const Vector2 size = lamp()->getScale2d() * kPointLightDisc;
    return QSizeF(size.x, size.y);
}
