/*
 * Sizes and places the box built by the base class from the pillar's plan size and position, and
 * does nothing before that box exists.
 */
#include "scene3d/building/Pillar3dObject.h"

#include "document/contents/HomePillar.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/WallLayout.h"

Pillar3dObject::Pillar3dObject(HomePillar* pillar) : MaterialBoxObject(pillar, pillar->getMaterial(), 0x100), m_pillar(pillar)
{
}

void Pillar3dObject::applyEntity(HomeEntityBase*)
{
    if (!box())
        return;
    const Vector2 size = m_pillar->size();
    // Every pillar reaches the walls' height.
    box()->setScale(Ogre::Vector3(size.x, size.y, kWallHeight));
    // A size of 0.4 spans -0.2 to 0.2 around the position.
    box()->setPosition(Ogre::Vector3(-0.5f * size.x, -0.5f * size.y, 0));
    const Vector2 at = m_pillar->position();
    setPosition(Ogre::Vector3(at.x, at.y, 0));
}
