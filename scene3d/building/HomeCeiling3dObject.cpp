/*
 * Lays out the box built by the base class from the ceiling's size, height and position, and does
 * nothing before that box exists.
 */
#include "scene3d/building/HomeCeiling3dObject.h"

#include "document/contents/HomeCeiling.h"
#include "scene3d/building/HouseBox.h"

HomeCeiling3dObject::HomeCeiling3dObject(HomeCeiling* ceiling)
    : MaterialBoxObject(ceiling, ceiling->material(), 0x200), m_ceiling(ceiling)
{
}

void HomeCeiling3dObject::applyEntity(HomeEntityBase*)
{
    if (!box())
        return;
    const Ogre::Vector3 size(m_ceiling->size().x, m_ceiling->size().y, m_ceiling->height());
    box()->setScale(size);
    // The box grows from its corner: a width of 4 spans x from -2 to 2.
    box()->setPosition(Ogre::Vector3(-size.x / 2, -size.y / 2, 0));
    setPosition(m_ceiling->position3d());
}

bool HomeCeiling3dObject::containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox&)
{
    return box() && node == box()->boxNode();
}
