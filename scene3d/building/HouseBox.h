#pragma once

#include "scene3d/scene/ProceduralPlacement.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreColourValue.h>
#include <OgreMaterial.h>

namespace Ogre {
class Entity;
}

// A unit cube [0,1]^3, sized by scale: the container's position is the box's minimum corner
// and the scale its size. UV mode 1 maps (x, z) onto the texture, so the front and back show
// the whole texture once. The boxes of one UV mode share one mesh.
class HouseBox : public SceneContainerNode
{
public:
    // Shows a private copy of the named engine material, "box_default_material" without a name.
    HouseBox(SceneContainerNode* parent, const char* materialName, int uvMode);
    // Shows the given material, which its owner shares between boxes, and copies none (UV mode 0).
    HouseBox(SceneContainerNode* parent, const Ogre::MaterialPtr& material);
    ~HouseBox() override;

    Ogre::Entity* entity() const { return m_entity; }
    Ogre::MaterialPtr material() const { return m_material; }
    Ogre::SceneNode* boxNode() const { return m_boxNode; }
    Ogre::MeshPtr mesh() const { return m_mesh; }

    void setScale(const Ogre::Vector3& scale);
    // The entity draws with the given material; the private clone stays as it is.
    void setMaterial(const Ogre::MaterialPtr& material);
    void setColour(const Ogre::ColourValue& colour);
    // Off: null bounds, so the box is culled and adds nothing to its nodes' bounds.
    void setBoundsEnabled(bool enabled);
    void attachContent(bool attach) override;

private:
    HouseBox(SceneContainerNode* parent, int uvMode, const Ogre::MaterialPtr& material);

    Ogre::MeshPtr m_mesh;
    Ogre::Entity* m_entity = nullptr;
    Ogre::SceneNode* m_boxNode = nullptr;
    Ogre::MaterialPtr m_material;
    ProceduralPlacement m_placement;
};
