#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QGraphicsScene>
#include <vector>

class HomeEntityBase;

// The plan items of the scene that show the entity.
inline std::vector<QBaseHomeGraphicsItem*> itemsOf(QGraphicsScene* scene, const HomeEntityBase* entity)
{
    std::vector<QBaseHomeGraphicsItem*> found;
    for (QGraphicsItem* item : scene->items()) {
        auto* planItem = dynamic_cast<QBaseHomeGraphicsItem*>(item);
        if (planItem && planItem->entity() == entity)
            found.push_back(planItem);
    }
    return found;
}

// The one item of the entity, or null when it has none or several.
template <class Item = QBaseHomeGraphicsItem>
Item* itemOf(QGraphicsScene* scene, const HomeEntityBase* entity)
{
    const std::vector<QBaseHomeGraphicsItem*> found = itemsOf(scene, entity);
    return found.size() == 1 ? dynamic_cast<Item*>(found.front()) : nullptr;
}
