#pragma once

#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMaterial.h>
#include <OgreMesh.h>

class HomeArea;

// A room's floor and ceiling: one polygon mesh shown as the floor and, mirrored, as the
// ceiling and its upper side. Made once the area has three corners; moving a corner only
// replaces the mesh's buffers.
class Area3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit Area3dObject(HomeArea* area);
    ~Area3dObject() override;

    void applyEntity(HomeEntityBase* entity) override;
    void* queryInterface(int id) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    // 0 for the floor's node, 1 for either ceiling node, -1 for any other.
    int surfaceOfNode(Ogre::SceneNode* node) const;

    const Ogre::MeshPtr& mesh() const { return m_mesh; }
    Ogre::Entity* floorEntity() const { return m_floorEntity; }
    Ogre::Entity* ceilingEntity() const { return m_ceilingEntity; }
    Ogre::Entity* upperCeilingEntity() const { return m_upperCeilingEntity; }
    Ogre::SceneNode* floorNode() const { return m_floorNode; }
    Ogre::SceneNode* ceilingNode() const { return m_ceilingNode; }
    Ogre::SceneNode* upperCeilingNode() const { return m_upperCeilingNode; }

private:
    void createMesh();
    void updateGeometry();

    HomeArea* m_area;
    Ogre::MeshPtr m_mesh;
    Ogre::Entity* m_floorEntity = nullptr;
    Ogre::SceneNode* m_floorNode = nullptr;
    Ogre::SceneNode* m_ceilingNode = nullptr;
    Ogre::Entity* m_ceilingEntity = nullptr;
    Ogre::SceneNode* m_upperCeilingNode = nullptr;
    Ogre::Entity* m_upperCeilingEntity = nullptr;
    Ogre::MaterialPtr m_floorMaterial;
    Ogre::MaterialPtr m_ceilingMaterial;
};
