#include "plan2d/PlanItemRegistration.h"

#include "document/HomeArea.h"
#include "document/HomeLampLight.h"
#include "document/HomeObject.h"
#include "document/HomePillar.h"
#include "document/HomePointLight.h"
#include "document/HomeText.h"
#include "document/HomeWall.h"
#include "plan2d/items/QHomeAreaGraphicsItem.h"
#include "plan2d/items/QHomeObjectGraphicsItem.h"
#include "plan2d/items/QHomeTextGraphicsItem.h"
#include "plan2d/items/QLampGraphicsItems.h"
#include "plan2d/items/QPillarGraphicsItem.h"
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
    registerItem<QHomeAreaGraphicsItem, HomeArea>();
    registerItem<QHomeObjectGraphicsItem, HomeObject>();
    registerItem<QHomeTextGraphicsItem, HomeText>();
    registerItem<QPillarGraphicsItem, HomePillar>();
    registerItem<QLampLightGraphicsItem, HomeLampLight>();
    registerItem<QPointLightGraphicsItem, HomePointLight>();
    QBaseHomeGraphicsItem::registerItemFactory(HomeWall::kTypeId, [](HomeEntityBase* entity, QGraphicsScene* scene) {
        return new QWallGraphicsItem(scene, static_cast<HomeWall*>(entity));
    });
}
