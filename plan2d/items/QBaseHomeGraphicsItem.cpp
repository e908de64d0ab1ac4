#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include "foundation/HomeEntityBase.h"

#include <QGraphicsScene>
#include <QPen>

QBaseHomeGraphicsItem::QBaseHomeGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeEntityBase* entity)
    : QGraphicsRectItem(parent), m_entity(entity)
{
    if (!parent && scene)
        scene->addItem(this);
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
    m_connections.connect(entity->destroyed, this, &QBaseHomeGraphicsItem::onEntityDestroyed, entity);
    m_connections.connect(entity->visible2dChanged, this, &QBaseHomeGraphicsItem::onVisibilityChanged, entity);
    m_connections.connect(entity->aliveChanged, this, &QBaseHomeGraphicsItem::onVisibilityChanged, entity);
    m_connections.connect(entity->zChanged, this, &QBaseHomeGraphicsItem::onZChanged, entity);
    applyVisibility();
    setZValue(entity->zValue());
    m_connections.connect(entity->geometryChanged, this, &QBaseHomeGraphicsItem::onGeometryChanged, entity);
}

QBaseHomeGraphicsItem::~QBaseHomeGraphicsItem() = default;

void QBaseHomeGraphicsItem::onEntityDestroyed(DestroySender*)
{
    delete this;
}

void QBaseHomeGraphicsItem::applyVisibility()
{
    setVisible(m_entity->isAlive() && m_entity->isVisible(false));
}

void QBaseHomeGraphicsItem::onVisibilityChanged(bool)
{
    applyVisibility();
}

void QBaseHomeGraphicsItem::onZChanged(double z)
{
    setZValue(z);
}

void QBaseHomeGraphicsItem::onGeometryChanged(HomeEntityBase*)
{
    updateFromEntity();
}

std::map<int, QBaseHomeGraphicsItem::ItemFactory>& QBaseHomeGraphicsItem::itemFactories()
{
    static std::map<int, ItemFactory> factories;
    return factories;
}

void QBaseHomeGraphicsItem::registerItemFactory(int typeId, ItemFactory factory)
{
    itemFactories()[typeId] = std::move(factory);
}

QBaseHomeGraphicsItem* QBaseHomeGraphicsItem::createForEntity(HomeEntityBase* entity, QGraphicsScene* scene)
{
    const auto found = itemFactories().find(entity->typeId());
    return found == itemFactories().end() ? nullptr : found->second(entity, scene);
}
