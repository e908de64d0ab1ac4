/*
 * Keeps a plan item in step with its entity: the constructor subscribes to the entity's signals,
 * and each handler passes the change on to the scene item. The entity must not be null and,
 * through its destroyed signal, ends the item's life. Items are made through creators registered
 * per type id, so registration must come before createForEntity.
 */
#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include "foundation/HomeEntityBase.h"

#include <QGraphicsScene>
#include <QPen>

QBaseHomeGraphicsItem::QBaseHomeGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeEntityBase* entity)
    : QGraphicsRectItem(parent), m_entity(entity)
{
    // A child item joins its parent's scene through Qt, so only a parentless one is added here.
    if (!parent && scene)
        scene->addItem(this);
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
    // The base's own rectangle is empty: the scene need not paint it. Items that paint
    // themselves clear the flag.
    setFlag(ItemHasNoContents);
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
    // The item must live on the heap, and nothing may touch its members after this.
    delete this;
}

void QBaseHomeGraphicsItem::applyVisibility()
{
    setVisible(m_entity->isAlive() && m_entity->isVisible(false));
}

// The signalled flag is ignored because two conditions count: visible2dChanged(true) on an entity
// that is not alive leaves the item hidden.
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

void QBaseHomeGraphicsItem::registerItemFactory(int typeId, ItemFactory factory)
{
    planItemCreators().registerCreator(typeId, std::move(factory));
}

QBaseHomeGraphicsItem* QBaseHomeGraphicsItem::createForEntity(HomeEntityBase* entity, QGraphicsScene* scene)
{
    // A type id with no creator yields null, which callers must expect.
    const ItemFactory* factory = planItemCreators().find(entity->typeId());
    return factory ? (*factory)(entity, scene) : nullptr;
}
