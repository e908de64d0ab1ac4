/*
 * Fills the factory table of the plan items, pairing an entity's type id with a function that
 * builds its picture. The plan scene asks for an item by entity and skips an entity for which it
 * gets none, so the registration has to come before the first entity is shown.
 */
#include "plan2d/PlanItemRegistration.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeRule.h"
#include "document/contents/HomeText.h"
#include "document/walls/HomeWall.h"
#include "plan2d/items/QCeilingGraphicsItem.h"
#include "plan2d/items/QHomeAreaGraphicsItem.h"
#include "plan2d/items/QHomeObjectGraphicsItem.h"
#include "plan2d/items/QHomeTextGraphicsItem.h"
#include "plan2d/items/QLampGraphicsItems.h"
#include "plan2d/items/QPillarGraphicsItem.h"
#include "plan2d/items/QRuleGraphicsItem.h"
#include "plan2d/items/QWallGraphicsItem.h"

namespace {

// The factory of an item whose constructor takes (parent, scene, entity).
template <class Item, class Entity>
void registerItem()
{
    // The type id is the only guard of the unchecked cast below: Entity must be the class whose
    // objects carry this id, or the item would read a wrong object.
    QBaseHomeGraphicsItem::registerItemFactory(Entity::kTypeId, [](HomeEntityBase* entity, QGraphicsScene* scene) {
        // The null parent makes a top-level item. The scene looks only at such items when it takes
        // down the plan of a clearing document.
        return new Item(nullptr, scene, static_cast<Entity*>(entity));
    });
}

} // namespace

void registerPlanItems()
{
    registerItem<QCeilingGraphicsItem, HomeCeiling>();
    registerItem<QHomeAreaGraphicsItem, HomeArea>();
    registerItem<QHomeObjectGraphicsItem, HomeObject>();
    registerItem<QHomeTextGraphicsItem, HomeText>();
    registerItem<QPillarGraphicsItem, HomePillar>();
    registerItem<QLampLightGraphicsItem, HomeLampLight>();
    registerItem<QPointLightGraphicsItem, HomePointLight>();
    registerItem<QRuleGraphicsItem, HomeRule>();
    // Walls are registered by hand because their item's constructor takes no parent, which the
    // template would pass.
    QBaseHomeGraphicsItem::registerItemFactory(HomeWall::kTypeId, [](HomeEntityBase* entity, QGraphicsScene* scene) {
        return new QWallGraphicsItem(scene, static_cast<HomeWall*>(entity));
    });
}
