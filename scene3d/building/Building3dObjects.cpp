/*
 * Registers creators for walls, areas, ceilings and pillars, each pairing an entity's type id with
 * the 3D class that shows it.
 */
#include "scene3d/building/Building3dObjects.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomePillar.h"
#include "document/walls/HomeWall.h"
#include "scene3d/building/Area3dObject.h"
#include "scene3d/building/HomeCeiling3dObject.h"
#include "scene3d/building/Pillar3dObject.h"
#include "scene3d/building/Wall3dObject.h"

namespace {

// The static_cast holds because the creator is filed under Entity's own type id; Object needs a
// constructor taking an Entity pointer.
template <class Object, class Entity>
void registerObject()
{
    ObjectBase3d::registerCreator(Entity::kTypeId,
                                  [](HomeEntityBase* entity) { return new Object(static_cast<Entity*>(entity)); });
}

} // namespace

void registerBuilding3dObjects()
{
    registerObject<Wall3dObject, HomeWall>();
    registerObject<Area3dObject, HomeArea>();
    registerObject<HomeCeiling3dObject, HomeCeiling>();
    registerObject<Pillar3dObject, HomePillar>();
}
