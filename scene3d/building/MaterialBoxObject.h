#pragma once

#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

class HouseBox;

// A 3D object shown as one textured box whose face carries its entity's one material:
// the shared part of the ceiling box and the pillar, which differ only in their layout.
class MaterialBoxObject : public ObjectBase3d, public IMaterialEntity
{
public:
    MaterialBoxObject(HomeEntityBase* entity, RenderMaterial* material, unsigned probeMask);
    ~MaterialBoxObject() override;

    void build() override;
    std::vector<Ogre::Entity*> highlightEntities() override;
    void* queryInterface(int id) override;

    std::vector<RenderMaterial*> materials() override { return {m_material}; }
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    // Null until built.
    HouseBox* box() const { return m_box; }

private:
    RenderMaterial* m_material;
    HouseBox* m_box = nullptr;
};
