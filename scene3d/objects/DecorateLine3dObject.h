#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/materials/IMaterialEntity.h"
#include "scene3d/objects/DecorateLineSweep.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMaterial.h>
#include <OgreMesh.h>

#include <optional>

class HomeDecorateLine;

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

// The 3D form of a moulding: its profile swept into a mesh, hung on the face of its carrier's
// box. Node chain: the object's node carries the face frame, the offset node the position on
// the face, the profile node the profile's orientation, scale and edge offset.
class DecorateLine3dObject : public ObjectBase3d, public IMaterialEntity
{
public:
    explicit DecorateLine3dObject(HomeDecorateLine* line);
    ~DecorateLine3dObject() override;

    void build() override;
    void* queryInterface(int id) override;
    void applyEntity(HomeEntityBase* entity) override;

    std::vector<RenderMaterial*> materials() override;
    RenderMaterial* materialOfPart(Ogre::SubEntity* part) override { return ObjectBase3d::materialOfPart(part); }

    // Sweeps the profile again and gives the mesh the new buffers.
    void rebuild();

    HomeDecorateLine* line() const { return m_line; }
    Ogre::MeshPtr mesh() const { return m_mesh; }
    Ogre::Entity* meshEntity() const { return m_entity; }
    Ogre::SceneNode* offsetNode() const { return m_offsetNode; }
    Ogre::SceneNode* profileNode() const { return m_profileNode; }
    Ogre::MaterialPtr material() const { return m_material; }
    float profileLength() const { return m_profileLength; }
    // How often the profile was swept and the object placed; the cost of following a carrier
    // is placing only.
    int sweepCount() const { return m_sweepCount; }
    int placeCount() const { return m_placeCount; }

    static void registerCreator();

private:
    SweepInputs currentInputs() const;
    // Sweeps the profile for the current inputs and records them with the profile's length.
    ProfileSweep sweepCurrentInputs();
    // Sweeps only when what the mesh depends on differs from the last sweep.
    void rebuildIfInputsChanged();
    void writeInnerUvScale();
    void onFieldChanged(Field* field, EntityBase* entity);
    void onProfileChanged();

    HomeDecorateLine* m_line;
    Ogre::MeshPtr m_mesh;
    Ogre::Entity* m_entity = nullptr;
    Ogre::SceneNode* m_offsetNode = nullptr;
    Ogre::SceneNode* m_profileNode = nullptr;
    Ogre::MaterialPtr m_material;
    float m_profileLength = 0;
    std::optional<SweepInputs> m_sweptInputs;
    int m_sweepCount = 0;
    int m_placeCount = 0;
    SignalSaferGroup m_lineConnections;
};
