#include "plan2d/PlanItemRegistration.h"

#include "document/HomeWall.h"
#include "plan2d/items/QWallGraphicsItem.h"

namespace {

// The factory of an item whose constructor takes (parent, scene, entity).
template <class Item, class Entity>
void registerItem()
{
    QBaseHomeGraphicsItem::registerItemFactory(Entity::kTypeId, [](HomeEntityBase* entity, QGraphicsScene* scene) {
        return new Item(nullptr, scene, static_cast<Entity*>(entity));
    });
}

} // namespace

void registerPlanItems()
{
    QBaseHomeGraphicsItem::registerItemFactory(HomeWall::kTypeId, [](HomeEntityBase* entity, QGraphicsScene* scene) {
        return new QWallGraphicsItem(scene, static_cast<HomeWall*>(entity));
    });
}
