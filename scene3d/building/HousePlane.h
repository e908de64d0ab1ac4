#pragma once

#include "scene3d/scene/ProceduralPlacement.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMaterial.h>

namespace Ogre {
class Entity;
}

// A unit quad, sized width x height and turned by its kind (which side faces where); its
// texture tiles in world units through an "innerUvScale" of its own (InnerUvScale.h), so that
// planes of every size show one material: the planes made with an engine material's name share
// one copy of it until a binding gives them another. Every plane shows the one shared quad mesh.
class HousePlane : public SceneContainerNode
{
public:
    HousePlane(float width, float height, const std::string& materialName, float uvTile, SceneContainerNode* parent);
    ~HousePlane() override;

    Ogre::Entity* entity() const { return m_entity; }
    Ogre::SceneNode* planeNode() const { return m_planeNode; }
    // The material the plane shows.
    Ogre::MaterialPtr material() const;
    Ogre::MeshPtr mesh() const { return m_mesh; }
    Ogre::Vector2 size() const { return m_size; }
    int kind() const { return m_kind; }

    void setSize(float width, float height);
    // Kinds 0 to 5 (front +y, -y, +z, -z, +x, -x); any other value changes nothing.
    void setKind(int kind);
    // Width from the segment's length, placed at its first point; the quad keeps running
    // along the parent's x axis.
    void placeAlong(float x1, float y1, float x2, float y2);
    void setBoundsEnabled(bool enabled);
    void attachContent(bool attach) override;

private:
    Ogre::MeshPtr m_mesh;
    Ogre::Entity* m_entity = nullptr;
    Ogre::SceneNode* m_planeNode = nullptr;
    Ogre::Vector2 m_size;
    Ogre::Vector2 m_uvTile;
    // None until setKind is first called.
    int m_kind = -1;
    ProceduralPlacement m_placement;
};
