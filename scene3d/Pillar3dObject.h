#pragma once

#include "scene3d/IMaterialEntity.h"
#include "scene3d/ObjectBase3d.h"

class HomePillar;
class HouseBox;

// A pillar: one textured box of the pillar's plan size, centred on its position and as
// high as the walls.
class Pillar3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit Pillar3dObject(HomePillar* pillar);
    ~Pillar3dObject() override;

    void build() override;
    void applyEntity(HomeEntityBase* entity) override;
    std::vector<Ogre::Entity*> highlightEntities() override;
    void* queryInterface(int id) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    HouseBox* box() const { return m_box; }

private:
    HomePillar* m_pillar;
    HouseBox* m_box = nullptr;
};
