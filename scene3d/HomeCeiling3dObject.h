#pragma once

#include "scene3d/IMaterialEntity.h"
#include "scene3d/ObjectBase3d.h"

class HomeCeiling;
class HouseBox;

// A ceiling box: one textured box centred on the ceiling's position in x and y, standing on
// its elevation and as high as its size says. Axis-aligned in the world.
class HomeCeiling3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit HomeCeiling3dObject(HomeCeiling* ceiling);
    ~HomeCeiling3dObject() override;

    void build() override;
    void applyEntity(HomeEntityBase* entity) override;
    // Only the box's own node.
    bool containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override;
    std::vector<Ogre::Entity*> highlightEntities() override;
    void* queryInterface(int id) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    HouseBox* box() const { return m_box; }

private:
    HomeCeiling* m_ceiling;
    HouseBox* m_box = nullptr;
};
