#pragma once

#include <OgreColourValue.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

namespace Ogre {
class Entity;
}

// The positions and triangle indices of a lamp's light volume in the lamp's own frame (apex
// at the origin): a cone along the direction closed by a spherical cap of radius range, so it
// covers exactly the points within range and within the cone. Empty for a zero or undefined
// direction, and for a range or outer angle of 0 or less or undefined.
struct SpotVolumeGeometry
{
    std::vector<Ogre::Vector3> positions;
    std::vector<uint16_t> indices;
    // Rings of the cap after its tip; the half angle is capped at 89 degrees.
    int capRings = 0;
    float halfAngleDegrees = 0.0f;
    Ogre::AxisAlignedBox bounds;
};
SpotVolumeGeometry buildSpotVolumeGeometry(const Ogre::Vector3& direction, float range, float outerAngleDegrees);

// The light values of one lamp and the volume mesh the compositor draws it with. The lamp's
// 3D object gets a record from RenderEngine::createSpotLight, fills the values and calls
// rebuild after every change of direction, range, angles or rotation; position, colour and
// enabled are read every frame and need no rebuild.
class SpotLightVolume {
public:
    SpotLightVolume() = default;
    ~SpotLightVolume();
    SpotLightVolume(const SpotLightVolume&) = delete;
    SpotLightVolume& operator=(const SpotLightVolume&) = delete;

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // The lamp's orientation applied to (0, 0, -1).
    Ogre::Vector3 direction = Ogre::Vector3(0, 0, -1);
    // Metres.
    float range = 2.5f;
    // Full opening angle of the cone and of its bright core, degrees.
    float outerAngle = 60.0f;
    float innerAngle = 40.0f;
    Ogre::MeshPtr volumeMesh;
    // Attached to no node; null while the values describe no volume.
    Ogre::Entity* volumeEntity = nullptr;
    // Alpha carries the lamp's intensity (half its brightness).
    Ogre::ColourValue colour = Ogre::ColourValue(1, 1, 1, 1);
    bool enabled = true;

    // Drops the current volume and builds it again from the values.
    void rebuild();
    // Builds the volume mesh and its entity from the values; builds none for values that
    // describe no cone.
    void buildVolume();

private:
    void releaseVolume();
};
