#pragma once

#include "scene3d/building/MaterialBoxObject.h"

class HomeCeiling;

// A ceiling box: centred on the ceiling's position in x and y, standing on its elevation
// and as high as its size says; axis-aligned in the world. Only the box itself picks it.
class HomeCeiling3dObject : public MaterialBoxObject
{
public:
    explicit HomeCeiling3dObject(HomeCeiling* ceiling);

    void applyEntity(HomeEntityBase* entity) override;
    bool containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override;

private:
    HomeCeiling* m_ceiling;
};
