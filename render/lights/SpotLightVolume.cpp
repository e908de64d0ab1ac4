/*
 * Builds the closed solid a spot light reaches, a cone from the origin along the direction ended
 * by a piece of sphere, and turns it into a mesh with an entity. buildSpotVolumeGeometry works out
 * points and indices without touching the scene; buildVolume uploads them and releaseVolume takes
 * the result down. rebuild releases before it builds, so settings that give no geometry leave no
 * volume behind.
 */
#include "render/lights/SpotLightVolume.h"

#include "foundation/UniqueNames.h"
#include "render/meshes/MeshBuildVertex.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/meshes/TubeMeshGenerator.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>

namespace {

const int Segments = 32;
const float SegmentDegrees = 360.0f / Segments;
const float CapRingDegrees = 11.25f;

uint16_t index16(size_t value)
{
    return static_cast<uint16_t>(value);
}

} // namespace

SpotVolumeGeometry buildSpotVolumeGeometry(const Ogre::Vector3& direction, float range, float outerAngleDegrees)
{
    SpotVolumeGeometry geometry;
    // The comparisons are negated so that NaN fails them too; buildVolume takes the empty geometry
    // as no volume.
    if (direction.isNaN() || direction.isZeroLength() || !(range > 0.0f) || !std::isfinite(range) ||
        !(outerAngleDegrees > 0.0f))
        return geometry;
    const Ogre::Vector3 axis = direction.normalisedCopy();
    // The cap keeps the cosine above zero, so the cone has a height: 200 degrees gives 89, not
    // 100.
    const float half = std::min(outerAngleDegrees * 0.5f, 89.0f);
    geometry.halfAngleDegrees = half;
    const Ogre::Radian halfAngle{Ogre::Degree(half)};

    std::vector<MeshBuildVertex> cone;
    // The rim lies at distance range from the origin, where the cap's last ring runs: range 10 and
    // 60 degrees give a height of 8.66 and a radius of 5.
    TubeMeshGenerator(axis, range * Ogre::Math::Cos(halfAngle), 0.0f, range * Ogre::Math::Sin(halfAngle), Segments,
                      cone, geometry.indices, false, false, Ogre::Vector3::ZERO);
    for (const MeshBuildVertex& vertex : cone)
        geometry.positions.push_back(vertex.position);

    // An axis within about 11.5 degrees of the Z line takes X instead, as crossing nearly parallel
    // vectors leaves too short a result to normalise well.
    const Ogre::Vector3 up =
        Ogre::Vector2(axis.x, axis.y).length() < 0.2f ? Ogre::Vector3::UNIT_X : Ogre::Vector3::UNIT_Z;
    const Ogre::Vector3 side = up.crossProduct(axis).normalisedCopy();
    // Rounded up, so no ring spans more than 11.25 degrees: a half angle of 30 gives 3 rings of
    // 10.
    const int rings = static_cast<int>(std::ceil(half / CapRingDegrees));
    geometry.capRings = rings;
    const size_t tip = geometry.positions.size();
    geometry.positions.push_back(axis * range);
    for (int k = 1; k <= rings; ++k) {
        const Ogre::Quaternion tilt(Ogre::Degree(k * half / rings), side);
        for (int j = 0; j < Segments; ++j) {
            const Ogre::Quaternion turn(Ogre::Degree(j * SegmentDegrees), axis);
            geometry.positions.push_back(turn * (tilt * axis) * range);
        }
    }
    // Cap points follow the cone's in one array, the tip first, then rings counted from 1; column
    // 32 wraps to 0 and closes the circle.
    const auto ring = [tip](int k, int j) { return index16(tip + 1 + Segments * (k - 1) + (j % Segments)); };
    // The cap's triangles all run clockwise seen from beyond the tip, looking back to the origin;
    // turning only some would let culling open holes.
    for (int j = 0; j < Segments; ++j)
        geometry.indices.insert(geometry.indices.end(), {index16(tip), ring(1, j + 1), ring(1, j)});
    for (int k = 1; k < rings; ++k) {
        for (int j = 0; j < Segments; ++j) {
            geometry.indices.insert(geometry.indices.end(), {ring(k, j), ring(k + 1, j + 1), ring(k + 1, j)});
            geometry.indices.insert(geometry.indices.end(), {ring(k, j), ring(k, j + 1), ring(k + 1, j + 1)});
        }
    }
    for (const Ogre::Vector3& p : geometry.positions)
        geometry.bounds.merge(p);
    return geometry;
}

SpotLightVolume::~SpotLightVolume()
{
    releaseVolume();
}

void SpotLightVolume::rebuild()
{
    releaseVolume();
    buildVolume();
}

void SpotLightVolume::releaseVolume()
{
    // The entity goes first, as it uses the mesh removed below.
    if (volumeEntity) {
        if (Ogre::SceneManager* scene = ViewGlobals::sceneManager())
            scene->destroyEntity(volumeEntity);
        volumeEntity = nullptr;
    }
    removeObjectMesh(volumeMesh);
    volumeMesh.reset();
}

void SpotLightVolume::buildVolume()
{
    const SpotVolumeGeometry geometry = buildSpotVolumeGeometry(direction, range, outerAngle);
    if (geometry.positions.empty())
        return;
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(newUuidString(), objectMeshGroup());
    mesh->sharedVertexData = new Ogre::VertexData;
    Ogre::VertexData* data = mesh->sharedVertexData;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    data->vertexCount = geometry.positions.size();
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertices = buffers.createVertexBuffer(
        sizeof(Ogre::Vector3), data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    // Copied byte for byte, which matches VET_FLOAT3 only while Ogre::Vector3 is three floats.
    vertices->writeData(0, data->vertexCount * sizeof(Ogre::Vector3), geometry.positions.data(), true);
    data->vertexBufferBinding->setBinding(0, vertices);

    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    sub->indexData->indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, geometry.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->indexData->indexBuffer->writeData(0, geometry.indices.size() * sizeof(uint16_t), geometry.indices.data(), true);
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = geometry.indices.size();
    // Ogre works out no bounds for a mesh filled by hand; without them the volume would be culled.
    mesh->_setBounds(geometry.bounds);
    mesh->load();
    volumeMesh = mesh;
    volumeEntity = ViewGlobals::sceneManager()->createEntity(mesh);
}
