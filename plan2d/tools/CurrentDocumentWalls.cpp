/*
 * Asks the current document for its entities of the wall type and wraps each in a weak reference;
 * the type filter makes the static cast valid.
 */
#include "plan2d/tools/CurrentDocumentWalls.h"

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"

std::vector<WeakRef<HomeWall>> currentDocumentWalls()
{
    std::vector<WeakRef<HomeWall>> walls;
    HomeDocument* document = HomeDocument::current();
    if (!document)
        return walls;
    std::vector<HomeEntityBase*> entities;
    document->collectEntities(entities, HomeWall::kTypeId);
    for (HomeEntityBase* entity : entities)
        walls.emplace_back(static_cast<HomeWall*>(entity));
    return walls;
}
